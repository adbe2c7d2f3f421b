#include "import/check_report_model.h"

#include "common/clipper.h"
#include "import/check_names.h"

#include <algorithm>
#include <map>
#include <tuple>

CheckReportModel checkReportModel(const TimetableContent &content, const CheckResult &result)
{
    CheckReportModel model;
    ReportSummary &summary = model.summary;
    summary.errors = result.errors;
    summary.warnings = result.warnings;
    summary.information = result.information;
    for (const TimetableRecord &record : content.records)
        ++(content.teachers[size_t(record.teacher)].regular ? summary.regularLessons : summary.nonRegularActivities);
    for (const TimetableTeacher &teacher : content.teachers)
        summary.teachers += teacher.regular ? 1 : 0;
    // The findings come by severity and kind: each run of one kind is a group.
    for (const CheckFinding &finding : result.findings) {
        if (model.groups.empty() || model.groups.back().kind != finding.kind)
            model.groups.push_back({finding.severity, finding.kind, {}});
        model.groups.back().lines.push_back(&finding);
    }
    return model;
}

std::vector<const ReportProblemGroup *> CheckReportModel::groupsOf(CheckSeverity severity) const
{
    std::vector<const ReportProblemGroup *> out;
    for (const ReportProblemGroup &group : groups) {
        if (group.severity == severity)
            out.push_back(&group);
    }
    return out;
}

namespace {

// The key by which a Spanish reader orders names, the same on every system (the
// collators of ICU on Linux and of Windows disagree on spaces, digits and
// punctuation, and the report must be the same file): case and accents aside (Á
// with A), ñ a letter of its own after n, then the code points of the rest.
std::vector<quint32> spanishOrderKey(const QString &name)
{
    const QString folded = name.normalized(QString::NormalizationForm_D).toCaseFolded();
    std::vector<quint32> key;
    key.reserve(std::size_t(folded.size()));
    for (const QChar c : folded) {
        if (c.category() == QChar::Mark_NonSpacing) {
            if (c.unicode() == 0x0303 && !key.empty() && key.back() == quint32(u'n') * 2)
                key.back() += 1; // ñ between n and o
            continue;
        }
        key.push_back(quint32(c.unicode()) * 2);
    }
    return key;
}

// Texts numbered in the order they first come.
class Numbering {
public:
    explicit Numbering(std::vector<QString> &texts)
        : m_texts(texts)
    {
    }
    int operator()(const QString &text)
    {
        if (const int *found = m_numbers.find(text))
            return *found;
        m_texts.push_back(text);
        return m_numbers.emplace(text, int(m_texts.size()) - 1);
    }

private:
    std::vector<QString> &m_texts;
    TextHash<int> m_numbers;
};

class GridsBuilder {
public:
    GridsBuilder(const SenecaExport &seneca, const TimetableContent &content, ReportGrids &out)
        : m_seneca(seneca)
        , m_content(content)
        , m_names(seneca)
        , m_out(out)
        , m_code(out.codes)
        , m_name(out.names)
    {
    }

    void build()
    {
        placeRecords();
        describeRecords();
        collectGrids();
        sortGrids();
        for (ReportGrid &grid : m_out.grids)
            layOut(grid);
    }

private:
    // The export's slots, by start time, are the rows; one more row holds lessons
    // whose slot the export does not know.
    void placeRecords()
    {
        std::vector<int> rowOfSlot(m_seneca.slots.size());
        for (int i = 0; i < int(rowOfSlot.size()); ++i)
            rowOfSlot[size_t(i)] = i;
        std::stable_sort(rowOfSlot.begin(), rowOfSlot.end(), [&](int a, int b) {
            const SenecaSlot &sa = m_seneca.slots[size_t(a)];
            const SenecaSlot &sb = m_seneca.slots[size_t(b)];
            return std::tie(sa.start, sa.end) < std::tie(sb.start, sb.end);
        });
        std::vector<int> slotRow(m_seneca.slots.size());
        for (int row = 0; row < int(rowOfSlot.size()); ++row) {
            slotRow[size_t(rowOfSlot[size_t(row)])] = row;
            m_out.rows.push_back(&m_seneca.slots[size_t(rowOfSlot[size_t(row)])]);
        }
        bool unknownSlots = false;
        m_recordRow.assign(m_content.records.size(), -1);
        m_recordDay.assign(m_content.records.size(), 0);
        for (size_t i = 0; i < m_content.records.size(); ++i) {
            const TimetableRecord &record = m_content.records[i];
            if (!m_content.teachers[size_t(record.teacher)].regular)
                continue;
            int day = 0;
            if (!clipper::parseWholeNumber(record.value(TimetableField::N_DIASEMANA), day) || day < 1 || day > 7)
                continue;
            m_out.days = std::max(m_out.days, day);
            m_recordDay[i] = day;
            const int *slot = m_seneca.slotIndex.find(record.value(TimetableField::X_TRAMO));
            m_recordRow[i] = slot ? slotRow[size_t(*slot)] : int(rowOfSlot.size());
            unknownSlots = unknownSlots || !slot;
        }
        if (unknownSlots)
            m_out.rows.push_back(nullptr);
    }

    void describeRecords()
    {
        m_out.entries.resize(m_content.records.size());
        TextHash<int> unitNames, roomNames;
        // A teacher group's records follow one another: its codes and name are found once.
        int lastTeacher = -1, employee = -1, teacherName = -1;
        for (size_t i = 0; i < m_content.records.size(); ++i) {
            const TimetableRecord &record = m_content.records[i];
            const TimetableTeacher &teacher = m_content.teachers[size_t(record.teacher)];
            if (!teacher.regular)
                continue;
            if (record.teacher != lastTeacher) {
                const QString code = teacher.employee();
                employee = m_code(code);
                teacherName = m_name(m_names.teacher(code));
                lastTeacher = record.teacher;
            }
            ReportEntry &entry = m_out.entries[i];
            entry.teacher = record.teacher;
            entry.employee = employee;
            entry.teacherName = teacherName;
            entry.activity = m_code(record.value(TimetableField::X_ACTIVIDAD));
            entry.subjectCode = m_code(record.value(TimetableField::X_MATERIAOMG));
            entry.course = m_code(record.value(TimetableField::X_OFERTAMATRIG));
            const QString &unit = record.value(TimetableField::X_UNIDAD);
            const QString &room = record.value(TimetableField::X_DEPENDENCIA);
            entry.unit = m_code(unit);
            entry.room = m_code(room);
            entry.subject = m_name(m_names.taught(record));
            if (!unit.isEmpty())
                entry.unitName = nameOnce(unitNames, unit, [&] { return m_names.unit(unit); });
            if (!room.isEmpty())
                entry.roomName = nameOnce(roomNames, room, [&] { return m_names.room(room); });
        }
    }

    // The name of a code, looked up in the export only the first time.
    template <typename Lookup> int nameOnce(TextHash<int> &known, const QString &code, Lookup lookup)
    {
        if (const int *found = known.find(code))
            return *found;
        return known.emplace(code, m_name(lookup()));
    }

    void collectGrids()
    {
        TextHash<int> units, rooms;
        std::vector<ReportGrid> &grids = m_out.grids;
        // The title is made only for a new grid: most records find theirs.
        const auto gridFor = [&](TextHash<int> &index, ReportGridKind kind, const QString &key, auto title) {
            if (const int *found = index.find(key))
                return *found;
            const int n = int(grids.size());
            grids.push_back({kind, key, title(), {}, {}, {}, 0, -1, 0, {}});
            index.insert(key, n);
            return n;
        };
        // What a teacher's non-regular records add up to, by activity name.
        std::vector<std::map<QString, std::pair<int, int>>> nonRegular;
        // A teacher group's records follow one another: its grid is looked up once.
        int lastTeacher = -1;
        int ownGrid = -1;
        for (size_t i = 0; i < m_content.records.size(); ++i) {
            const TimetableRecord &record = m_content.records[i];
            const TimetableTeacher &teacher = m_content.teachers[size_t(record.teacher)];
            if (record.teacher != lastTeacher) {
                const QString employee = teacher.employee();
                ownGrid = gridFor(
                    m_out.teacherGrid, ReportGridKind::Teacher, employee, [&] { return m_names.teacher(employee); });
                lastTeacher = record.teacher;
            }
            if (!teacher.regular) {
                nonRegular.resize(std::max(nonRegular.size(), size_t(ownGrid) + 1));
                addNonRegular(nonRegular[size_t(ownGrid)], record);
                continue;
            }
            grids[size_t(ownGrid)].records.push_back(int(i));
            const QString &unit = record.value(TimetableField::X_UNIDAD);
            if (!unit.isEmpty())
                grids[size_t(gridFor(units, ReportGridKind::Unit, unit, [&] { return m_names.unit(unit); }))]
                    .records.push_back(int(i));
            const QString &room = record.value(TimetableField::X_DEPENDENCIA);
            if (!room.isEmpty())
                grids[size_t(gridFor(rooms, ReportGridKind::Room, room, [&] { return m_names.room(room); }))]
                    .records.push_back(int(i));
        }
        for (size_t n = 0; n < nonRegular.size(); ++n) {
            for (const auto &[name, total] : nonRegular[n])
                grids[n].nonRegular.push_back({name, total.first, total.second});
        }
    }

    void addNonRegular(std::map<QString, std::pair<int, int>> &byActivity, const TimetableRecord &record)
    {
        const QString &code = record.value(TimetableField::X_ACTIVIDAD);
        const SenecaActivity *activity = m_seneca.activities.find(code);
        const QString name = activity ? activity->name : QStringLiteral("Actividad %1").arg(code);
        int minutes = 0;
        clipper::parseWholeNumber(record.value(TimetableField::N_MINSEN), minutes);
        auto &total = byActivity[name];
        ++total.first;
        total.second += minutes;
    }

    // Teachers, then units, then rooms, each by name; the teacher index keeps pointing right.
    void sortGrids()
    {
        std::vector<ReportGrid> &grids = m_out.grids;
        std::vector<int> order(grids.size());
        for (int i = 0; i < int(order.size()); ++i)
            order[size_t(i)] = i;
        // By name as a Spanish reader sorts them (Á with A): sort keys made once.
        std::vector<std::vector<quint32>> keys;
        keys.reserve(grids.size());
        for (const ReportGrid &grid : grids)
            keys.push_back(spanishOrderKey(grid.title));
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const ReportGrid &ga = grids[size_t(a)];
            const ReportGrid &gb = grids[size_t(b)];
            if (ga.kind != gb.kind)
                return int(ga.kind) < int(gb.kind);
            return keys[size_t(a)] < keys[size_t(b)];
        });
        std::vector<ReportGrid> sorted;
        sorted.reserve(grids.size());
        std::vector<int> newIndex(grids.size());
        for (int n : order) {
            newIndex[size_t(n)] = int(sorted.size());
            sorted.push_back(std::move(grids[size_t(n)]));
        }
        grids = std::move(sorted);
        for (auto &[employee, grid] : m_out.teacherGrid)
            grid = newIndex[size_t(grid)];
    }

    // The grid's records into its cells, and each cell's into lessons: the records
    // of one teacher, subject, room and activity in one cell are one lesson given
    // to several units. Only the rows from the first slot used to the last: a
    // morning school's grids leave out the afternoon.
    void layOut(ReportGrid &grid)
    {
        const int rows = int(m_out.rows.size());
        const int days = m_out.days;
        // The cells' lists are kept from grid to grid: cleared, not freed.
        m_cells.resize(size_t(rows * days));
        for (std::vector<int> &cell : m_cells)
            cell.clear();
        for (int r : grid.records) {
            const int row = m_recordRow[size_t(r)];
            if (row < 0) {
                ++grid.dayless;
                continue;
            }
            m_cells[size_t(row * days + m_recordDay[size_t(r)] - 1)].push_back(r);
            grid.firstRow = grid.lastRow < 0 ? row : std::min(grid.firstRow, row);
            grid.lastRow = std::max(grid.lastRow, row);
        }
        if (grid.lastRow < 0)
            grid.firstRow = rows;
        grid.lessonRecords.reserve(grid.records.size());
        for (int row = grid.firstRow; row <= grid.lastRow; ++row) {
            for (int day = 1; day <= days; ++day)
                addLessons(grid, row, day, m_cells[size_t(row * days + day - 1)]);
        }
    }

    // Cells hold a few records: grouping them by comparison costs less than keys.
    void addLessons(ReportGrid &grid, int row, int day, const std::vector<int> &records)
    {
        size_t lessonCount = 0;
        for (int r : records) {
            const ReportEntry &entry = m_out.entries[size_t(r)];
            std::vector<int> *same = nullptr;
            for (size_t n = 0; n < lessonCount; ++n) {
                const ReportEntry &other = m_out.entries[size_t(m_lessons[n].front())];
                if (other.teacher == entry.teacher && other.subject == entry.subject && other.room == entry.room
                    && other.activity == entry.activity) {
                    same = &m_lessons[n];
                    break;
                }
            }
            if (!same) {
                if (m_lessons.size() == lessonCount)
                    m_lessons.emplace_back();
                same = &m_lessons[lessonCount++];
                same->clear();
            }
            same->push_back(r);
        }
        for (size_t n = 0; n < lessonCount; ++n) {
            const std::vector<int> &lesson = m_lessons[n];
            grid.lessons.push_back({row, day, int(grid.lessonRecords.size()), int(lesson.size())});
            grid.lessonRecords.insert(grid.lessonRecords.end(), lesson.begin(), lesson.end());
        }
    }

    const SenecaExport &m_seneca;
    const TimetableContent &m_content;
    CheckNames m_names;
    ReportGrids &m_out;
    Numbering m_code, m_name;
    std::vector<int> m_recordRow, m_recordDay; // per record; row -1 when not in a grid
    std::vector<std::vector<int>> m_cells, m_lessons; // scratch of layOut() and addLessons()
};

} // namespace

ReportGrids reportGrids(const SenecaExport &seneca, const TimetableContent &content)
{
    ReportGrids grids;
    GridsBuilder(seneca, content, grids).build();
    return grids;
}
