// The report's grids as a model: which lessons land in which cell of whose grid,
// on the small school built in memory.
#include "support/small_timetable.h"

#include "import/check_report_model.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const ReportGrid *gridOf(const ReportGrids &grids, ReportGridKind kind, const QString &key)
{
    for (const ReportGrid &grid : grids.grids) {
        if (grid.kind == kind && grid.key == key)
            return &grid;
    }
    return nullptr;
}

// A cell's lessons as the number of records of each.
std::vector<int> lessonSizes(const ReportGrid &grid, int row, int day)
{
    std::vector<int> sizes;
    for (const ReportLesson &lesson : grid.lessons) {
        if (lesson.row == row && lesson.day == day)
            sizes.push_back(lesson.count);
    }
    return sizes;
}

struct GridCase {
    const char *name;
    std::function<void(SmallTimetable &)> lessons;
    ReportGridKind kind;
    const char *key;
    int row, day;
    std::vector<int> lessonSizes; // in the cell at row and day
};

class ReportGridsModel : public ::testing::TestWithParam<GridCase> { };

TEST_P(ReportGridsModel, putsTheLessonsInTheirCells)
{
    const GridCase &c = GetParam();
    SmallTimetable t;
    c.lessons(t);
    const TimetableContent content = t.content();
    const ReportGrids grids = reportGrids(t.seneca, content);
    const ReportGrid *grid = gridOf(grids, c.kind, QString::fromLatin1(c.key));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(lessonSizes(*grid, c.row, c.day), c.lessonSizes);
}

// Rows: 0 is 1ª hora (slot 101), 1 is 2ª hora (102), 2 the afternoon (103).
INSTANTIATE_TEST_SUITE_P(Cells, ReportGridsModel,
    ::testing::Values(GridCase{"oneLessonForTwoUnitsIsOneLessonInTheTeachersGrid",
                          [](SmallTimetable &t) {
                              t.lesson("1001", {.unit = "501"});
                              t.lesson("1001", {.unit = "502"});
                          },
                          ReportGridKind::Teacher, "1001", 0, 1, {2}},
        GridCase{"andOneLessonInEachUnitsGrid",
            [](SmallTimetable &t) {
                t.lesson("1001", {.unit = "501"});
                t.lesson("1001", {.unit = "502"});
            },
            ReportGridKind::Unit, "502", 0, 1, {1}},
        GridCase{"coTeachingIsTwoLessonsInTheUnitsGrid",
            [](SmallTimetable &t) {
                t.lesson("1001", {.unit = "501"});
                t.lesson("1002", {.unit = "501"});
            },
            ReportGridKind::Unit, "501", 0, 1, {1, 1}},
        GridCase{"optionalSubjectsAtOnceAreTwoLessons",
            [](SmallTimetable &t) {
                t.lesson("1001", {.room = "901", .subject = "201"});
                t.lesson("1002", {.room = "902", .subject = "202"});
            },
            ReportGridKind::Unit, "501", 0, 1, {1, 1}},
        GridCase{"oneTeachersTwoSubjectsInOneRoomAreTwoLessons",
            [](SmallTimetable &t) {
                t.lesson("1001", {.subject = "201"});
                t.lesson("1001", {.unit = "502", .subject = "203"});
            },
            ReportGridKind::Room, "901", 0, 1, {1, 1}},
        GridCase{"aLessonOnTuesdayAfternoon", [](SmallTimetable &t) { t.lesson("1001", {.day = "2", .slot = "103"}); },
            ReportGridKind::Teacher, "1001", 2, 2, {1}},
        GridCase{"aSlotTheExportDoesNotKnowHasARowBelowTheOthers",
            [](SmallTimetable &t) { t.lesson("1001", {.slot = "199"}); }, ReportGridKind::Teacher, "1001", 3, 1, {1}}),
    [](const ::testing::TestParamInfo<GridCase> &info) { return std::string(info.param.name); });

TEST(ReportGridsRows, aGridSpansTheRowsFromItsFirstLessonToItsLast)
{
    SmallTimetable t;
    t.lesson("1001", {.slot = "102"});
    t.lesson("1002", {.slot = "101"});
    t.lesson("1002", {.day = "3", .slot = "103"});
    const TimetableContent content = t.content();
    const ReportGrids grids = reportGrids(t.seneca, content);
    ASSERT_EQ(grids.rows.size(), 3u);
    EXPECT_EQ(grids.rows[0]->code, QStringLiteral("101"));
    const ReportGrid *morning = gridOf(grids, ReportGridKind::Teacher, QStringLiteral("1001"));
    ASSERT_NE(morning, nullptr);
    EXPECT_EQ(std::pair(morning->firstRow, morning->lastRow), std::pair(1, 1));
    const ReportGrid *allDay = gridOf(grids, ReportGridKind::Teacher, QStringLiteral("1002"));
    ASSERT_NE(allDay, nullptr);
    EXPECT_EQ(std::pair(allDay->firstRow, allDay->lastRow), std::pair(0, 2));
}

TEST(ReportGridsRows, aRecordWithoutAValidWeekdayIsCountedButInNoCell)
{
    SmallTimetable t;
    t.lesson("1001", {.day = "9"});
    t.lesson("1001", {.day = "6"});
    const TimetableContent content = t.content();
    const ReportGrids grids = reportGrids(t.seneca, content);
    const ReportGrid *grid = gridOf(grids, ReportGridKind::Teacher, QStringLiteral("1001"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->dayless, 1);
    EXPECT_EQ(grids.days, 6); // a Saturday lesson adds the column
    ASSERT_EQ(grid->lessons.size(), 1u);
    EXPECT_EQ(grid->lessons[0].day, 6);
}

TEST(ReportGridsNonRegular, aTeachersActivitiesAddUpByName)
{
    SmallTimetable t;
    t.lesson("1001", {});
    t.nonRegular("1001", "85", "30");
    t.nonRegular("1001", "85", "45");
    t.nonRegular("1001", "99", "60");
    const TimetableContent content = t.content();
    const ReportGrids grids = reportGrids(t.seneca, content);
    const ReportGrid *grid = gridOf(grids, ReportGridKind::Teacher, QStringLiteral("1001"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->nonRegular.size(), 2u);
    EXPECT_EQ(grid->nonRegular[0].name, QStringLiteral("Actividad 99")); // a code the export does not know
    EXPECT_EQ(grid->nonRegular[0].records, 1);
    EXPECT_EQ(grid->nonRegular[1].name, QStringLiteral("Reunión de departamento"));
    EXPECT_EQ(std::pair(grid->nonRegular[1].records, grid->nonRegular[1].minutes), std::pair(2, 75));
}

TEST(ReportGridsOrder, teachersThenUnitsThenRoomsEachByNameAndTheTeacherIndexFollows)
{
    SmallTimetable t;
    t.lesson("1003", {.room = "903", .unit = "601", .course = "21", .subject = "205"});
    t.lesson("1001", {.slot = "102", .room = "902"});
    const TimetableContent content = t.content();
    const ReportGrids grids = reportGrids(t.seneca, content);
    QStringList order;
    for (const ReportGrid &grid : grids.grids)
        order << grid.title;
    EXPECT_EQ(order,
        (QStringList{QStringLiteral("Ana López Ruiz"), QStringLiteral("Marta Díaz Gil"),
            QStringLiteral("1º Bachillerato A"), QStringLiteral("1º ESO A"), QStringLiteral("Aula 2"),
            QStringLiteral("Laboratorio de Física")}));
    const int *marta = grids.teacherGrid.find(QStringLiteral("1003"));
    ASSERT_NE(marta, nullptr);
    EXPECT_EQ(grids.grids[size_t(*marta)].key, QStringLiteral("1003"));
}

} // namespace
