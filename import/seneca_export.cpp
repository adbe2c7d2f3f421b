// Reads the Séneca export for the check of a timetable document: each group's
// values by the positions the export steps read them at, as the reader hands
// them on.
#include "import/seneca_export.h"

#include "common/clipper.h"
#include "common/exchange_document.h"
#include "common/exchange_reader.h"
#include "common/exchange_values.h"
#include "formats/seneca_groups.h"
#include "formats/time_frames.h"

#include <optional>
#include <utility>

namespace {

QString personName(const ExchangeValuesRecord &teacher)
{
    QStringList parts;
    using namespace seneca_groups;
    for (int position : {teacherNamePart3, teacherNamePart1, teacherNamePart2}) {
        const QString part = teacher.value(position);
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Takes each group's values as they come, in document order (several groups of
// one name follow each other, as the export steps read them), and keeps only what
// the check asks of them.
class SenecaExportBuilder {
public:
    explicit SenecaExportBuilder(const QString &path) { m_out.path = path; }

    // The own values of the top-level group at index.
    void groupValues(std::size_t index, const ExchangeValuesRecord &own)
    {
        // The academic year and its dates: the own values of the first two groups,
        // as PERIODOS.DBF takes them.
        if (index >= 2 || own.count() <= 1)
            return;
        if (m_out.year.isEmpty())
            m_out.year = own.value(seneca_groups::yearCode).left(4);
        m_out.yearStart = own.value(seneca_groups::yearStart);
        m_out.yearEnd = own.value(seneca_groups::yearEnd);
    }

    // What the records of a group of this seq are taken for.
    using Take = void (SenecaExportBuilder::*)(const ExchangeValuesRecord &);
    static Take takerFor(const QString &seq)
    {
        using namespace seneca_groups;
        static const std::vector<std::pair<QString, Take>> takers = {
            {time_frames::framesGroup(), &SenecaExportBuilder::frame},
            {teachersGroup(), &SenecaExportBuilder::teacher},
            {time_frames::slotsGroup(), &SenecaExportBuilder::slot},
            {roomsGroup(), &SenecaExportBuilder::room},
            {unitsGroup(), &SenecaExportBuilder::unit},
            {coursesGroup(), &SenecaExportBuilder::course},
            {subjectsGroup(), &SenecaExportBuilder::subject},
            {activitiesGroup(), &SenecaExportBuilder::activity},
            {originsGroup(), &SenecaExportBuilder::origin},
            {levelsGroup(), &SenecaExportBuilder::level},
            {courseLevelsGroup(), &SenecaExportBuilder::courseLevel},
            {authorisationsGroup(), &SenecaExportBuilder::authorisation},
        };
        for (const auto &[name, take] : takers) {
            if (name == seq)
                return take;
        }
        return nullptr;
    }

    SenecaExport finish()
    {
        // The first time frame's dates stand in for the year's when those are missing.
        if ((m_out.yearStart.isEmpty() || m_out.yearEnd.isEmpty()) && m_firstFrameDates) {
            m_out.yearStart = m_firstFrameDates->first;
            m_out.yearEnd = m_firstFrameDates->second;
        }
        return std::move(m_out);
    }

private:
    void frame(const ExchangeValuesRecord &record)
    {
        if (m_framesSeen++ == 0 && record.count() > 1)
            m_firstFrameDates.emplace(
                record.value(time_frames::frameFirstDate), record.value(time_frames::frameSecondDate));
    }

    void teacher(const ExchangeValuesRecord &record)
    {
        using namespace seneca_groups;
        const QString employee = record.value(teacherEmployee);
        if (employee.isEmpty() || m_out.teacherIndex.contains(employee))
            return;
        m_out.teacherIndex.insert(employee, int(m_out.teachers.size()));
        m_out.teachers.push_back({employee, record.value(teacherTakingPost), personName(record)});
    }

    void slot(const ExchangeValuesRecord &record)
    {
        SenecaSlot slot;
        slot.code = record.value(time_frames::slotCode);
        if (slot.code.isEmpty() || m_out.slotIndex.contains(slot.code))
            return;
        slot.label = record.value(time_frames::slotLabel);
        slot.frame = record.value(time_frames::slotFrameCode);
        slot.timesValid = time_frames::slotMinutes(record.value(time_frames::slotStart), slot.start)
            && time_frames::slotMinutes(record.value(time_frames::slotEnd), slot.end);
        m_out.slotIndex.insert(slot.code, int(m_out.slots.size()));
        m_out.slots.push_back(slot);
    }

    void room(const ExchangeValuesRecord &record)
    {
        m_out.rooms.insert(record.value(seneca_groups::roomIdentifier), record.value(seneca_groups::roomName));
    }

    void unit(const ExchangeValuesRecord &record)
    {
        using namespace seneca_groups;
        m_out.units.insert(record.value(unitKey), {record.value(unitName), record.value(unitCourseKey)});
    }

    void course(const ExchangeValuesRecord &record)
    {
        m_out.courses.insert(record.value(seneca_groups::courseKey), record.value(seneca_groups::courseName));
    }

    void subject(const ExchangeValuesRecord &record)
    {
        using namespace seneca_groups;
        m_out.subjects.insert(SenecaExport::subjectKey(record.value(subjectIdentifier), record.value(subjectCourseKey)),
            record.value(subjectName));
    }

    void activity(const ExchangeValuesRecord &record)
    {
        using namespace seneca_groups;
        SenecaActivity activity;
        activity.regular = record.value(activityMarker) != QLatin1String("N");
        activity.name = record.value(activityName);
        activity.needsUnit = record.value(activityNeedsUnit) == QLatin1String("S");
        activity.needsSubject = record.value(activityNeedsSubject) == QLatin1String("S");
        m_out.activities.insert(record.value(activityCode), activity);
    }

    void origin(const ExchangeValuesRecord &record)
    {
        m_out.hasCatalogues = true;
        m_out.categories.insert(record.value(seneca_groups::originCategory), record.value(seneca_groups::originCode));
    }

    void level(const ExchangeValuesRecord &record)
    {
        using namespace seneca_groups;
        m_out.levels.insert(record.value(levelKey),
            record.value(levelName).isEmpty() ? record.value(levelCode) : record.value(levelName));
    }

    void courseLevel(const ExchangeValuesRecord &record)
    {
        m_out.courseLevel.insert(
            record.value(seneca_groups::courseLevelCourseKey), record.value(seneca_groups::courseLevelLevelKey));
    }

    void authorisation(const ExchangeValuesRecord &record)
    {
        using namespace seneca_groups;
        m_out.authorisations.insert(record.value(authorisationCode),
            {record.value(authorisationActivity), record.value(authorisationCategory),
                record.value(authorisationLevel)});
    }

    SenecaExport m_out;
    int m_framesSeen = 0;
    std::optional<std::pair<QString, QString>> m_firstFrameDates;
};

namespace {

// The builder fed straight from the streaming reader: one record at a time.
class SenecaExportSink : public exchange::Sink {
public:
    explicit SenecaExportSink(SenecaExportBuilder &builder)
        : m_builder(builder)
    {
    }

    void groupStarts(int depth, const QString &seq, const QString &, int) override
    {
        if (depth == 1) {
            m_take = SenecaExportBuilder::takerFor(seq);
            m_own.datos().clear();
        } else if (depth == 2) {
            m_record.datos().clear();
        }
    }

    void dato(int depth, const exchange::Dato &dato) override
    {
        if (depth == 1)
            m_own.datos().push_back({dato.text, dato.name, dato.plainMarkup});
        else if (depth == 2 && m_take)
            m_record.datos().push_back({dato.text, dato.name, dato.plainMarkup});
    }

    void groupEnds(int depth) override
    {
        if (depth == 1)
            m_builder.groupValues(m_groups++, m_own);
        else if (depth == 2 && m_take)
            (m_builder.*m_take)(m_record);
    }

private:
    SenecaExportBuilder &m_builder;
    SenecaExportBuilder::Take m_take = nullptr;
    ExchangeValuesRecord m_own;
    ExchangeValuesRecord m_record;
    std::size_t m_groups = 0;
};

} // namespace

SenecaExport SenecaExport::fromValues(const ExchangeValues &values, const QString &fecha)
{
    SenecaExportBuilder builder(values.path());
    for (std::size_t i = 0; i < values.groups().size(); ++i) {
        const ExchangeValuesGroup &group = values.groups()[i];
        builder.groupValues(i, group.own);
        if (const SenecaExportBuilder::Take take = SenecaExportBuilder::takerFor(group.seq)) {
            for (const ExchangeValuesRecord &record : group.records)
                (builder.*take)(record);
        }
    }
    SenecaExport out = builder.finish();
    out.exportDate = fecha;
    return out;
}

SenecaExport SenecaExport::read(const QString &path)
{
    return readForImport(path, nullptr);
}

SenecaExport SenecaExport::readForImport(const QString &path, std::optional<SenecaFrame> *frame)
{
    SenecaExportBuilder builder(path);
    SenecaExportSink sink(builder);
    exchange::Options options;
    options.frame = frame ? exchange::Frame::Kept : exchange::Frame::NotKept;
    exchange::Reading reading = exchange::read(path, sink, options);
    if (reading.needsTree) {
        // What only the tree can tell: the tree gives the frame and the values, and
        // what is wrong with the file in the frame's words first.
        xml::Document loaded = xml::Document::load(path);
        if (frame)
            SenecaFrame::yearOfTree(loaded);
        const xml::Node root = loaded.root();
        const QString fecha = root ? xml::attribute(root, "fecha") : QString();
        ExchangeDocument tree = ExchangeDocument::fromDocument(std::move(loaded));
        SenecaExport out = fromValues(ExchangeValues::fromDocument(tree), fecha);
        if (frame)
            frame->emplace(SenecaFrame::fromTree(std::move(tree.document())));
        return out;
    }
    if (frame) {
        *frame = SenecaFrame::fromReading(reading);
        if (!*frame)
            frame->emplace(SenecaFrame::fromTree(xml::Document::load(path)));
    }
    SenecaExport out = builder.finish();
    out.exportDate = reading.fecha;
    return out;
}
