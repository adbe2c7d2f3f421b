#pragma once
// One import run: from the timetabler's solution table SOLUC and the tables the
// export left behind to the Séneca timetable document, written beside the Séneca
// file as "ResultadoHoravo" followed by that file's name.
//
// The document is written as it is made, into a temporary file that takes the
// output's place only once it is complete: the output file on disk is only ever
// a complete document, and a run that stops leaves an earlier one as it was.

#include "common/session.h"
#include "common/user_interface.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class SenecaExport;
struct TimetableContent;

// What a completed import did, from which its summary is made.
struct ImportResult {
    QString outputPath; // the document written
    int teachers = 0;
    int lessons = 0; // record groups written, both sections
    int dropped = 0; // lessons dropped: requirement flags, teachers not in PROFT
    // The check of the document and its report beside it (the document's name
    // with ".html"). Its findings never change the run's outcome: the document is
    // written whatever they are. reportPath is empty when the check could not run.
    QString reportPath;
    int checkErrors = 0;
    int checkWarnings = 0;
    int checkInformation = 0;
};

class ImportRun {
public:
    enum class Outcome {
        Completed,
        MissingFile, // "No existe archivo"
        Cancelled, // the person cancelled the choice of the Séneca file
        MissingPeriods, // PERIODOS.DBF is missing: the export must run first
    };

    ImportRun(Session &session, UserInterface &ui);
    ~ImportRun();

    // Asks for the Séneca file and writes the timetable document beside it, with
    // its check. Errors leave as UserError.
    Outcome run();

    // After a completed run: the document written, what it holds and its check.
    const ImportResult &result() const { return m_result; }
    QString outputPath() const { return m_outputPath; }
    QString reportPath() const { return m_result.reportPath; }
    // Writes the document elsewhere than beside the Séneca file (command line --output).
    void setOutputPath(const QString &path)
    {
        m_outputPath = path;
        m_outputChosen = true;
    }
    // The text of the root's fecha: by default the host's regional short date, one
    // space and its long time (regionalNow). Tests set a fixed text.
    void setFechaText(std::function<QString()> fechaText) { m_fechaText = std::move(fechaText); }

    // "ResultadoHoravo" followed by the Séneca file's name, in the Séneca file's folder.
    static QString defaultOutputPath(const QString &senecaPath);
    // The current local date and time in the host's regional formats.
    static QString regionalNow();

private:
    Outcome chooseExistingSenecaFile(); // Completed once the file is chosen
    // Throws UserError when the document or its report would land on a file the
    // import reads: the Séneca file, a working table, the lock file.
    void refuseOutputsOnInputs(const QString &report) const;
    void checkDocument(const QString &report, const TimetableContent &content);

    Session &m_session;
    UserInterface &m_ui;
    QString m_outputPath;
    bool m_outputChosen = false;
    std::function<QString()> m_fechaText;
    ImportResult m_result;
    // What the check read: kept until the run object goes, so that the command
    // line can end its process without freeing it.
    std::unique_ptr<TimetableContent> m_written;
    std::unique_ptr<SenecaExport> m_senecaExport;
};

namespace import_texts {
inline QString chooseSeneca()
{
    return QStringLiteral("Seleccione ahora el fichero XML procedente de SÉNECA\r\nque utilizó en su momento para la "
                          "recogida de datos. ");
}
inline QString missingPeriods()
{
    return QStringLiteral("ATENCIÓN - PERIODOS.DBF No encontrado - Importe de nuevo XML de SÉNECA.");
}
// Tables of the export that are not in the working folder.
QString missingExportTables(const QStringList &fileNames, const QString &folder);
// A folder stands where a table should be.
QString folderInPlaceOfTable(const QString &fileName, const QString &folder);
// A pipe, a device or another thing that is no file stands where a table should be.
QString notAFileInPlaceOfTable(const QString &fileName, const QString &folder, const QString &kindText);
// The working tables are not the Séneca file's: why, and to export again.
QString anotherSchoolsTables(const QString &workDir, const QString &why);
// Lessons of SOLUC whose teacher is not among PROFT's teachers.
QString lessonsWithoutTeacher(const QString &teacherCode, int count);
// SOLUC.DBF is not in the working folder.
QString missingSolution(const QString &folder);
// What the check of the document found, and where its report is.
QString checkSummary(int errors, int warnings, int information, const QString &reportPath);
// The check's counts alone: "Comprobación del documento: 1 error, 2 avisos, 0 notas informativas."
QString checkCounts(int errors, int warnings, int information);
// With errors, under "Proceso finalizado".
inline QString readReportFirst()
{
    return QStringLiteral("El documento tiene errores: lea el informe antes de subirlo a Séneca.");
}
// The check could not run: the document is written all the same.
QString checkNotRun(const QString &reason);
// Lessons of one teacher that the requirement flags dropped.
QString droppedLessons(const QString &teacherCode, const QString &employee, int count);
} // namespace import_texts
