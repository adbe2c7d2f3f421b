#pragma once
// The working folder as the export leaves it for the timetabler: every table the
// export writes there. An export replaces them all together, and an import reads
// them only once no export is left half done.

#include <QStringList>

namespace working_tables {

// Every table an export replaces or deletes in the working folder, in the order
// its steps write them.
const QStringList &writtenByExport();

} // namespace working_tables
