#include "formats/timetable_datos.h"

#include <QString>

TimetableField timetableFieldOf(const QString &name)
{
    for (const TimetableDatoSpec &spec : timetable_datos::all) {
        if (name == QLatin1String(spec.name))
            return spec.field;
    }
    return TimetableField::Count;
}
