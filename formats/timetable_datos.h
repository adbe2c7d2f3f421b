#pragma once
// The datos of the Séneca timetable document, declared once: which group holds
// each, in which position, under which name, and whether it may be left out. The
// reader's mapping of names to fields, the writer's order and the check's order
// rules all come from this table.

#include "formats/timetable_names.h"

#include <iterator>
#include <span>

class QString;

// The datos the import writes and the check reads, by the names they carry.
enum class TimetableField {
    C_ANNO,
    X_EMPLEADO,
    F_TOMAPOS,
    N_DIASEMANA,
    X_TRAMO,
    X_DEPENDENCIA,
    X_UNIDAD,
    X_OFERTAMATRIG,
    X_MATERIAOMG,
    F_INICIO,
    F_FIN,
    N_HORINI,
    N_HORFIN,
    X_ACTIVIDAD,
    X_ORIHORACTETP,
    N_MINSEN,
    Count
};

// The field a nombre_dato names; Count for any other name.
TimetableField timetableFieldOf(const QString &name);

enum class TimetableGroup { Year, Teacher, Regular, NonRegular };

struct TimetableDatoSpec {
    TimetableField field;
    const char *name; // nombre_dato
    TimetableGroup group;
    bool required; // false: written only under its conditions (always the group's last)
};

namespace timetable_datos {

namespace names = timetable_names;
using F = TimetableField;
using G = TimetableGroup;

// Each group's datos in the order the group holds them.
inline constexpr TimetableDatoSpec all[] = {
    {F::C_ANNO, names::year, G::Year, true},
    {F::X_EMPLEADO, names::employee, G::Teacher, true},
    {F::F_TOMAPOS, names::takingPost, G::Teacher, true},
    {F::N_DIASEMANA, names::weekday, G::Regular, true},
    {F::X_TRAMO, names::slot, G::Regular, true},
    {F::X_DEPENDENCIA, names::room, G::Regular, true},
    {F::X_UNIDAD, names::unit, G::Regular, true},
    {F::X_OFERTAMATRIG, names::course, G::Regular, true},
    {F::X_MATERIAOMG, names::subject, G::Regular, true},
    {F::F_INICIO, names::startDate, G::Regular, true},
    {F::F_FIN, names::endDate, G::Regular, true},
    {F::N_HORINI, names::startMinutes, G::Regular, true},
    {F::N_HORFIN, names::endMinutes, G::Regular, true},
    {F::X_ACTIVIDAD, names::activity, G::Regular, true},
    {F::X_ORIHORACTETP, names::authorisation, G::Regular, false},
    {F::X_ACTIVIDAD, names::activity, G::NonRegular, true},
    {F::N_MINSEN, names::weeklyMinutes, G::NonRegular, true},
};

// The datos of one group, in their order.
constexpr std::span<const TimetableDatoSpec> of(TimetableGroup group)
{
    size_t begin = 0;
    while (begin < std::size(all) && all[begin].group != group)
        ++begin;
    size_t end = begin;
    while (end < std::size(all) && all[end].group == group)
        ++end;
    return std::span<const TimetableDatoSpec>(all).subspan(begin, end - begin);
}

// Whether a group's datos (each with its field) are those of the table, in its
// order; the datos that may be left out may be missing from the end.
template <typename Datos> bool inOrder(const Datos &datos, TimetableGroup group)
{
    const std::span<const TimetableDatoSpec> specs = of(group);
    if (std::size(datos) > specs.size())
        return false;
    auto dato = std::begin(datos);
    for (const TimetableDatoSpec &spec : specs) {
        if (dato == std::end(datos))
            return !spec.required;
        if (dato->field != spec.field)
            return false;
        ++dato;
    }
    return true;
}

} // namespace timetable_datos
