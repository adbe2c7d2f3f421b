// The HTML page of the timetable check. Everything the person reads is here in
// Spanish; codes stand in the cells' titles, shown on hover.
#include "import/check_report_html.h"

#include "common/system_reason.h"
#include "common/user_error.h"
#include "formats/time_frames.h"
#include "import/check_report_model.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <string>

namespace {

const char *const kStyle = R"css(
body{font:14px/1.35 system-ui,-apple-system,"Segoe UI",Roboto,Arial,sans-serif;margin:0 auto;max-width:1200px;padding:0 16px 40px;color:#1d2329;background:#fff}
h1{font-size:24px;margin:20px 0 4px}h2{font-size:19px;margin:28px 0 8px;border-bottom:2px solid #d7dde3;padding-bottom:4px}
h3{font-size:16px;margin:0 0 6px}
.meta{color:#4a5561;margin:0 0 12px}
.counts{display:flex;gap:10px;flex-wrap:wrap;margin:12px 0}
.count{border-radius:6px;padding:8px 14px;font-weight:600;border:1px solid}
.count.e{background:#fdecea;border-color:#e0a39d;color:#8c1d13}.count.w{background:#fff6e0;border-color:#e6c77a;color:#7a5200}
.count.i{background:#e9f2fb;border-color:#9fc0e0;color:#1b4a78}.count.ok{background:#e8f5ea;border-color:#9ccaa4;color:#1e5a2a}
.advice{background:#f4f6f8;border-left:4px solid #56707f;padding:8px 12px}
.verdict{font-size:18px;font-weight:700;margin:8px 0}.verdict.ok{color:#1e5a2a}.verdict.e{color:#8c1d13}
section.kind{border-left:4px solid;padding:2px 0 6px 12px;margin:10px 0}
section.kind.e{border-color:#c0392b}section.kind.w{border-color:#d4a017}section.kind.i{border-color:#5b8fc7}
section.kind h4{font-size:15px;margin:4px 0}section.kind h4 .n{font-weight:400;color:#5a6570}
.todo{margin:0 0 4px;color:#2c3e50;font-style:italic}
ul.problems{list-style:none;padding:0;margin:0}
ul.problems li{padding:3px 0;border-bottom:1px solid #eceff2}
.codes{color:#5a6570;font-size:12px}
details summary{cursor:pointer;color:#1f5a94;padding:3px 0}
.where{color:#5a6570;font-size:12px;margin-left:6px}
nav.index{columns:3 220px;font-size:13px}
nav.index a{display:block;padding:1px 0}
section.grid{margin:24px 0;break-inside:avoid;content-visibility:auto;contain-intrinsic-size:auto 560px}
table.week{border-collapse:collapse;width:100%;table-layout:fixed}
table.week th,table.week td{border:1px solid #c9d1d8;padding:3px 4px;vertical-align:top}
table.week thead th{background:#eef2f5;font-size:13px}
table.week th.slot{width:110px;text-align:left;font-weight:600;background:#f7f9fa;font-size:12px}
table.week th.slot span{display:block;font-weight:400;color:#5a6570}
.l{background:#eaf1f8;border-radius:4px;padding:2px 4px;margin:1px 0;font-size:12px;line-height:1.25}
.l b{display:block}.l i{color:#4a5561;font-style:normal}
.l.x{background:#fbe3e0}
.nonregular{font-size:13px;margin:6px 0 0}
.top{font-size:12px}
@media print{body{max-width:none;padding:0}nav.index,.top{display:none}section.grid{break-before:page;margin:0;content-visibility:visible}details::details-content{display:block;content-visibility:visible}details summary{display:none}
.l{background:none;border:1px solid #999}a{color:inherit;text-decoration:none}}
)css";

QString esc(const QString &text)
{
    // Codes and most names need no escaping: no copy for them.
    for (const QChar c : text) {
        if (c == u'<' || c == u'>' || c == u'&' || c == u'"')
            return text.toHtmlEscaped();
    }
    return text;
}

// The page's bytes on their way to the file. Appends are inline copies: the grids
// are made of a few million of them.
class PageBytes {
public:
    PageBytes &operator+=(QByteArrayView bytes)
    {
        m_bytes.append(bytes.data(), std::size_t(bytes.size()));
        return *this;
    }
    PageBytes &operator+=(char c)
    {
        m_bytes.push_back(c);
        return *this;
    }
    void reserve(std::size_t size) { m_bytes.reserve(size); }
    qsizetype size() const { return qsizetype(m_bytes.size()); }
    // Empties it, keeping its capacity: the next megabyte reuses the same pages.
    void clear() { m_bytes.clear(); }
    // Writes it all to the device; false when the device took less.
    bool writeTo(QIODevice &device) const
    {
        return device.write(m_bytes.data(), qint64(m_bytes.size())) == qint64(m_bytes.size());
    }

private:
    std::string m_bytes;
};

} // namespace

// Everything but the findings is prepared on construction, so the check can make
// it while its rules run.
class CheckReportPage {
public:
    CheckReportPage(const SenecaExport &seneca, const TimetableContent &content)
        : m_seneca(seneca)
        , m_content(content)
        , m_grids(reportGrids(seneca, content))
    {
        m_out.reserve((1 << 20) + (1 << 16));
        for (const QString &code : m_grids.codes)
            m_codes.push_back(esc(code).toUtf8());
        for (const QString &name : m_grids.names)
            m_names.push_back(esc(name).toUtf8());
        prepareTableParts();
    }

    // Writes the page to the device; false when a write failed.
    bool write(QIODevice &device, const CheckResult &result)
    {
        m_device = &device;
        put(QStringLiteral("<!DOCTYPE html>\n<html lang=\"es\"><head><meta charset=\"utf-8\">"
                           "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
                           "<title>Comprobación del horario – "));
        put(esc(QFileInfo(m_content.path).fileName()));
        put(QStringLiteral("</title><style>") + QString::fromUtf8(kStyle) + QStringLiteral("</style></head><body>\n"));
        header();
        const CheckReportModel model = checkReportModel(m_content, result);
        summary(model.summary);
        problems(model);
        index();
        grids();
        put(QStringLiteral("</body></html>\n"));
        if (!m_failed && !m_out.writeTo(device))
            m_failed = true;
        m_out.clear();
        return !m_failed;
    }

private:
    void put(const QString &text) { m_out += text.toUtf8(); }
    // The page goes to its file a piece at a time: the largest school's is tens of megabytes.
    void flushSome()
    {
        if (m_out.size() < (1 << 20))
            return;
        if (!m_out.writeTo(*m_device))
            m_failed = true;
        m_out.clear();
    }

    void header()
    {
        const int year = m_seneca.year.toInt();
        put(QStringLiteral("<header><h1>Comprobación del horario antes de subirlo a Séneca</h1><p class=\"meta\">"));
        put(QStringLiteral("Documento: <b>%1</b><br>").arg(esc(QDir::toNativeSeparators(m_content.path))));
        put(QStringLiteral("Curso académico: <b>%1</b> (%2 – %3)<br>")
                .arg(year > 0 ? QStringLiteral("%1/%2").arg(year).arg(year + 1) : esc(m_seneca.year),
                    esc(m_seneca.yearStart), esc(m_seneca.yearEnd)));
        put(QStringLiteral("Exportación de Séneca: %1%2</p></header>\n")
                .arg(esc(QFileInfo(m_seneca.path).fileName()),
                    m_seneca.exportDate.isEmpty() ? QString()
                                                  : QStringLiteral(", del %1").arg(esc(m_seneca.exportDate))));
    }

    // What matters first: the verdict and the counts.
    void summary(const ReportSummary &summary)
    {
        put(QStringLiteral("<section class=\"summary\" id=\"resumen\"><h2>Resumen</h2>"));
        if (summary.canUpload()) {
            put(QStringLiteral("<p class=\"verdict ok\">Puede subir el documento.%1</p>")
                    .arg(summary.warnings > 0 ? QStringLiteral(" Revise antes los avisos.") : QString()));
        } else {
            put(QStringLiteral("<p class=\"verdict e\">Corrija los errores antes de subir el documento a Séneca: "
                               "un registro con errores puede rechazarse o cargarse mal.</p>"));
        }
        put(QStringLiteral("<div class=\"counts\">"));
        put(QStringLiteral("<a class=\"count %1\" href=\"#errores\">%2 errores</a>")
                .arg(summary.errors ? QStringLiteral("e") : QStringLiteral("ok"))
                .arg(summary.errors));
        put(QStringLiteral("<a class=\"count w\" href=\"#avisos\">%1 avisos</a>").arg(summary.warnings));
        put(QStringLiteral("<a class=\"count i\" href=\"#informacion\">%1 notas informativas</a>")
                .arg(summary.information));
        put(QStringLiteral("<span class=\"count i\">%1 lecciones regulares, %2 actividades no regulares, %3 "
                           "profesores</span></div></section>\n")
                .arg(summary.regularLessons)
                .arg(summary.nonRegularActivities)
                .arg(summary.teachers));
    }

    // The problems grouped by kind, each group folded after its first lines.
    void problems(const CheckReportModel &model)
    {
        constexpr size_t kOpenLines = 3;
        put(QStringLiteral("<h2 id=\"problemas\">Problemas</h2>\n"));
        const struct {
            CheckSeverity severity;
            const char *id;
            const char *title;
            const char *cls;
            int count;
        } severities[] = {{CheckSeverity::Error, "errores", "Errores", "e", model.summary.errors},
            {CheckSeverity::Warning, "avisos", "Avisos", "w", model.summary.warnings},
            {CheckSeverity::Information, "informacion", "Información", "i", model.summary.information}};
        for (const auto &severity : severities) {
            put(QStringLiteral("<h3 id=\"%1\">%2 (%3)</h3>\n")
                    .arg(QLatin1String(severity.id), QString::fromUtf8(severity.title))
                    .arg(severity.count));
            if (severity.count == 0) {
                put(QStringLiteral("<p>Ninguno.</p>\n"));
                continue;
            }
            for (const ReportProblemGroup *group : model.groupsOf(severity.severity)) {
                const CheckKindInfo &info = checkKindInfo(group->kind);
                put(QStringLiteral("<section class=\"kind %1\"><h4>%2 <span class=\"n\">%3</span></h4><p "
                                   "class=\"todo\">%4</p>\n<ul class=\"problems\">\n")
                        .arg(QLatin1String(severity.cls), esc(QString::fromUtf8(info.title)))
                        .arg(group->lines.size())
                        .arg(esc(QString::fromUtf8(info.advice))));
                for (size_t i = 0; i < group->lines.size(); ++i) {
                    if (i == kOpenLines) {
                        put(QStringLiteral("</ul><details><summary>Ver %1 más</summary><ul class=\"problems\">\n")
                                .arg(group->lines.size() - i));
                    }
                    problem(*group->lines[i]);
                }
                put(group->lines.size() > kOpenLines ? QStringLiteral("</ul></details></section>\n")
                                                     : QStringLiteral("</ul></section>\n"));
            }
        }
    }

    void problem(const CheckFinding &finding)
    {
        put(QStringLiteral("<li>") + esc(finding.text));
        if (!finding.codes.isEmpty())
            put(QStringLiteral(" <span class=\"codes\">(%1)</span>").arg(esc(finding.codes)));
        if (!finding.employee.isEmpty()) {
            if (const int *grid = m_grids.teacherGrid.find(finding.employee))
                put(QStringLiteral(" <a href=\"#%1\">Ver su horario</a>").arg(gridId(*grid)));
        }
        if (!finding.records.isEmpty()) {
            put(QStringLiteral(" <span class=\"where\" title=\"%1\">%2 %3</span>")
                    .arg(esc(finding.records.join(QLatin1Char(' '))))
                    .arg(finding.records.size())
                    .arg(finding.records.size() == 1 ? QStringLiteral("registro") : QStringLiteral("registros")));
        } else if (finding.line > 0) {
            put(QStringLiteral(" <span class=\"where\">línea %1</span>").arg(finding.line));
        }
        put(QStringLiteral("</li>\n"));
    }

    void index()
    {
        const struct {
            ReportGridKind kind;
            const char *title;
        } kinds[] = {{ReportGridKind::Teacher, "Profesores"}, {ReportGridKind::Unit, "Unidades"},
            {ReportGridKind::Room, "Dependencias"}};
        put(QStringLiteral("<h2 id=\"indice\">Índice de horarios</h2>\n"));
        for (const auto &kind : kinds) {
            put(QStringLiteral("<h3>%1</h3><nav class=\"index\">").arg(QString::fromUtf8(kind.title)));
            for (size_t n = 0; n < m_grids.grids.size(); ++n) {
                const ReportGrid &grid = m_grids.grids[n];
                if (grid.kind == kind.kind)
                    put(QStringLiteral("<a href=\"#%1\">%2</a>").arg(gridId(int(n)), esc(grid.title)));
            }
            put(QStringLiteral("</nav>\n"));
        }
    }

    // "p", "u" or "d" for teacher, unit or room, then the grid's place in the page.
    QString gridId(int n) const
    {
        const char *prefix[] = {"p", "u", "d"};
        return QLatin1String(prefix[int(m_grids.grids[size_t(n)].kind)]) + QString::number(n);
    }

    void grids()
    {
        const char *heading[] = {"Horario del profesor", "Horario de la unidad", "Ocupación de la dependencia"};
        put(QStringLiteral("<h2 id=\"horarios\">Horarios semanales</h2>\n"));
        for (size_t n = 0; n < m_grids.grids.size(); ++n) {
            const ReportGrid &grid = m_grids.grids[n];
            put(QStringLiteral("<section class=\"grid\" id=\"%1\"").arg(gridId(int(n))));
            if (grid.kind == ReportGridKind::Teacher)
                put(QStringLiteral(" data-employee=\"%1\"").arg(esc(grid.key)));
            put(QStringLiteral("><h3>%1: %2 <span class=\"where\">(%3)</span></h3>")
                    .arg(QString::fromUtf8(heading[int(grid.kind)]), esc(grid.title), esc(grid.key)));
            table(grid);
            if (!grid.nonRegular.empty())
                nonRegular(grid);
            put(QStringLiteral("<p class=\"top\"><a href=\"#indice\">Volver al índice</a> · <a "
                               "href=\"#problemas\">Problemas</a></p></section>\n"));
            flushSome();
        }
    }

    // The table's head and each row's slot cell are the same in every grid: made once.
    void prepareTableParts()
    {
        QString head = QStringLiteral("<table class=\"week\"><thead><tr><th class=\"slot\">Tramo</th>");
        for (int day = 1; day <= m_grids.days; ++day)
            head += QStringLiteral("<th>%1</th>").arg(check_texts::dayName(day));
        m_tableHead = (head + QStringLiteral("</tr></thead><tbody>\n")).toUtf8();
        for (const SenecaSlot *slot : m_grids.rows) {
            if (!slot) {
                m_rowHeads.push_back(QByteArrayLiteral("<tr><th class=\"slot\">Tramo desconocido</th>"));
                continue;
            }
            m_rowHeads.push_back(QStringLiteral("<tr><th class=\"slot\" title=\"Tramo %1\">%2<span>%3–%4</span></th>")
                                     .arg(esc(slot->code), esc(slot->label), time_frames::timeText(slot->start),
                                         time_frames::timeText(slot->end))
                                     .toUtf8());
        }
    }

    void table(const ReportGrid &grid)
    {
        m_out += m_tableHead;
        auto lesson = grid.lessons.begin();
        for (int row = grid.firstRow; row <= grid.lastRow; ++row) {
            m_out += m_rowHeads[size_t(row)];
            for (int day = 1; day <= m_grids.days; ++day) {
                m_out += "<td>";
                for (; lesson != grid.lessons.end() && lesson->row == row && lesson->day == day; ++lesson)
                    cellLesson(grid, *lesson);
                m_out += "</td>";
            }
            m_out += "</tr>\n";
        }
        m_out += "</tbody></table>\n";
        if (grid.dayless > 0) {
            put(QStringLiteral("<p class=\"nonregular\">%1 registros sin día de la semana válido no aparecen en la "
                               "tabla (véase Problemas).</p>")
                    .arg(grid.dayless));
        }
    }

    // One entry per lesson: its subject, then the units (in a unit's grid, the
    // teacher) and the room (in a room's grid, the teacher), with its codes on hover.
    // Written in bytes from names and codes escaped once: the grids are most of the page.
    void cellLesson(const ReportGrid &grid, const ReportLesson &lesson)
    {
        const int *records = grid.lessonRecords.data() + lesson.first;
        const ReportEntry &first = m_grids.entries[size_t(records[0])];
        m_out += "<div class=\"l\"";
        if (grid.kind == ReportGridKind::Teacher) { // the records' names only where a teacher's lessons are looked for
            m_out += " data-r=\"";
            for (int i = 0; i < lesson.count; ++i) {
                if (i > 0)
                    m_out += ' ';
                recordName(records[i]);
            }
            m_out += '"';
        }
        m_out += " title=\"Empleado ";
        m_out += code(first.employee);
        m_out += " · actividad ";
        m_out += code(first.activity);
        m_out += " · materia ";
        m_out += code(first.subjectCode);
        m_out += " · curso ";
        m_out += code(first.course);
        m_out += " · unidad ";
        // A lesson for several units lists each unit once, codes in the title and names in the cell.
        m_unitNames.resize(0);
        if (lesson.count == 1) {
            m_out += code(first.unit);
            if (!code(first.unit).isEmpty() && first.unitName >= 0)
                m_unitNames += name(first.unitName);
        } else {
            for (int i = 0; i < lesson.count; ++i) {
                const ReportEntry &entry = m_grids.entries[size_t(records[i])];
                bool repeated = false;
                for (int k = 0; k < i && !repeated; ++k)
                    repeated = m_grids.entries[size_t(records[k])].unit == entry.unit;
                if (repeated || code(entry.unit).isEmpty())
                    continue;
                if (!m_unitNames.isEmpty()) {
                    m_out += ", ";
                    m_unitNames += ", ";
                }
                m_out += code(entry.unit);
                if (entry.unitName >= 0)
                    m_unitNames += name(entry.unitName);
            }
        }
        if (m_unitNames.isEmpty())
            m_unitNames += "sin unidad";
        m_out += " · dependencia ";
        m_out += code(first.room);
        m_out += "\"><b>";
        m_out += name(first.subject);
        m_out += "</b>";
        m_out += grid.kind == ReportGridKind::Unit ? QByteArrayView(name(first.teacherName))
                                                   : QByteArrayView(m_unitNames);
        m_out += "<br><i>";
        if (grid.kind == ReportGridKind::Room)
            m_out += name(first.teacherName);
        else if (first.roomName >= 0)
            m_out += name(first.roomName);
        else
            m_out += "sin dependencia";
        m_out += "</i></div>";
    }

    // The record as its teacher group and record group are called in the document.
    void recordName(int r)
    {
        const TimetableRecord &record = m_content.records[size_t(r)];
        m_out += esc(m_content.teachers[size_t(record.teacher)].seq + QLatin1Char('/') + record.seq).toUtf8();
    }

    const QByteArray &code(int n) const { return m_codes[size_t(n)]; }
    const QByteArray &name(int n) const { return m_names[size_t(n)]; }

    void nonRegular(const ReportGrid &grid)
    {
        QStringList parts;
        for (const ReportActivityTotal &total : grid.nonRegular)
            parts << QStringLiteral("%1: %2 × (%3 min en total)")
                         .arg(esc(total.name))
                         .arg(total.records)
                         .arg(total.minutes);
        put(QStringLiteral("<p class=\"nonregular\"><b>Horario no regular</b> – %1</p>")
                .arg(parts.join(QStringLiteral("; "))));
    }

    const SenecaExport &m_seneca;
    const TimetableContent &m_content;
    const ReportGrids m_grids;
    std::vector<QByteArray> m_codes, m_names; // the model's codes and names, escaped, in UTF-8
    PageBytes m_out; // what has not gone to the device yet
    QIODevice *m_device = nullptr;
    bool m_failed = false;
    QByteArray m_tableHead; // the grids' table head, in UTF-8
    std::vector<QByteArray> m_rowHeads; // each row's slot cell, in UTF-8
    QByteArray m_unitNames; // scratch of cellLesson()
};

QByteArray checkReportHtml(const SenecaExport &seneca, const TimetableContent &content, const CheckResult &result)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CheckReportPage(seneca, content).write(buffer, result);
    return buffer.data();
}

void writeCheckReport(
    const QString &path, const SenecaExport &seneca, const TimetableContent &content, const CheckResult &result)
{
    PreparedCheckReport(seneca, content).write(path, result);
}

PreparedCheckReport::PreparedCheckReport(const SenecaExport &seneca, const TimetableContent &content)
    : m_page(std::make_unique<CheckReportPage>(seneca, content))
{
}

PreparedCheckReport::~PreparedCheckReport() = default;

void PreparedCheckReport::write(const QString &path, const CheckResult &result)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !m_page->write(file, result) || !file.commit()) {
        throw UserError(QStringLiteral("No se pudo escribir el informe %1: %2.")
                            .arg(QDir::toNativeSeparators(path), disk::fileReason(file, true)));
    }
}

QString checkReportPathFor(const QString &documentPath)
{
    if (documentPath.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return documentPath.left(documentPath.size() - 4) + QStringLiteral(".html");
    return documentPath + QStringLiteral(".html");
}
