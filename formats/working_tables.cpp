#include "formats/working_tables.h"

#include "formats/assignments_table.h"
#include "formats/catalogues.h"
#include "formats/courses_table.h"
#include "formats/days_hours_table.h"
#include "formats/groups_table.h"
#include "formats/periods_table.h"
#include "formats/rooms_table.h"
#include "formats/subject_offers_table.h"
#include "formats/subjects_table.h"
#include "formats/teachers_table.h"

namespace working_tables {

const QStringList &writtenByExport()
{
    static const QStringList names = [] {
        QStringList list{periods_table::fileName(), courses_table::fileName(), course_memory_table::fileName(),
            subjects_table::fileName(), subject_offers_table::fileName(), teachers_table::fileName(),
            rooms_table::fileName(), groups_table::fileName(), assignments_table::fileName(),
            days_hours_table::fileName()};
        for (const Catalogue &catalogue : catalogues())
            list << catalogue.fileName;
        return list;
    }();
    return names;
}

} // namespace working_tables
