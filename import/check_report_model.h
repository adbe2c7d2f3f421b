#pragma once
// What the check's report says, independent of how it is shown: the summary (the
// counts, whether the document may go to Séneca), the problems grouped by kind,
// each group with what to do and its lines, and the weekly grids of every
// teacher, unit and room with the lessons in their cells.

#include "common/text_hash.h"
#include "import/seneca_export.h"
#include "import/timetable_check.h"
#include "import/timetable_content.h"

#include <QString>

#include <vector>

struct ReportSummary {
    int errors = 0, warnings = 0, information = 0;
    int regularLessons = 0, nonRegularActivities = 0, teachers = 0;
    bool canUpload() const { return errors == 0; }
};

struct ReportProblemGroup {
    CheckSeverity severity;
    CheckKind kind;
    std::vector<const CheckFinding *> lines; // in the check's order
};

struct CheckReportModel {
    ReportSummary summary;
    std::vector<ReportProblemGroup> groups; // errors first, then warnings, then information
    // The groups of one severity.
    std::vector<const ReportProblemGroup *> groupsOf(CheckSeverity severity) const;
};

// The model refers to the result's findings: it must not outlive them.
CheckReportModel checkReportModel(const TimetableContent &content, const CheckResult &result);

enum class ReportGridKind { Teacher, Unit, Room };

// What a regular record shows in a cell. Codes and names are numbered once in
// ReportGrids::codes and ReportGrids::names, so a page escapes each of them once
// and lessons are told apart by comparing numbers.
struct ReportEntry {
    int teacher = -1; // index into the content's teachers; -1 for a non-regular record
    int employee = -1, activity = -1, subjectCode = -1, course = -1, unit = -1, room = -1; // codes
    int subject = -1, teacherName = -1; // names: what is taught, who teaches it
    int unitName = -1, roomName = -1; // names; -1 without a unit or a room
};

// One lesson in a cell: the records of one teacher, subject, room and activity at
// one time, one lesson given to as many units as it has records.
struct ReportLesson {
    int row = 0, day = 1;
    int first = 0, count = 0; // its records: the grid's lessonRecords[first, first + count)
};

// What a teacher's non-regular records add up to, by activity.
struct ReportActivityTotal {
    QString name;
    int records = 0, minutes = 0;
};

struct ReportGrid {
    ReportGridKind kind;
    QString key; // employee, unit or room code
    QString title; // the teacher's, unit's or room's name
    std::vector<int> records; // the regular records shown in it
    std::vector<int> lessonRecords;
    std::vector<ReportLesson> lessons; // by row, then day, then first record
    int firstRow = 0, lastRow = -1; // the rows from the first used to the last
    int dayless = 0; // records without a valid weekday, shown in no cell
    std::vector<ReportActivityTotal> nonRegular; // a teacher's, by activity name
};

struct ReportGrids {
    int days = 5; // the weekdays across; more when a record has day 6 or 7
    // The export's slots by start time, then nullptr for the row of slots it does not know.
    std::vector<const SenecaSlot *> rows;
    std::vector<ReportGrid> grids; // teachers, then units, then rooms, each by name as a Spanish reader sorts them
    TextHash<int> teacherGrid; // employee -> grid
    std::vector<ReportEntry> entries; // one per record of the content
    std::vector<QString> codes, names;
};

// The model refers to the export's slots: it must not outlive the export.
ReportGrids reportGrids(const SenecaExport &seneca, const TimetableContent &content);
