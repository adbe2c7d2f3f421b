// The filter: the live rows whose field holds one value, found through a map of
// each key's rows that is built once per field and dropped when a record changes.
#include "common/dbf_table_impl.h"

namespace dbf {

void Table::setFilter(int field, const QString &value)
{
    d->checkOpen();
    d->filterField = field;
    d->filterKey = searchKey(d->def(field).type, value);
}

void Table::clearFilter()
{
    d->filterField = -1;
    d->filterKey.clear();
}

std::vector<int> Table::filteredRows() const
{
    if (d->filterField < 0)
        return liveRows();
    auto cached = d->rowsByKey.find(d->filterField);
    if (cached == d->rowsByKey.end()) {
        QHash<QString, std::vector<int>> byKey;
        for (int row = 0; row < d->rows; ++row) {
            if (*d->record(row) != format::kDeletedFlag)
                byKey[key(row, d->filterField)].push_back(row);
        }
        cached = d->rowsByKey.emplace(d->filterField, std::move(byKey)).first;
    }
    const auto found = cached->second.constFind(d->filterKey);
    return found == cached->second.constEnd() ? std::vector<int>() : found.value();
}

} // namespace dbf
