#pragma once

#include <QString>

// Whether the system refuses this user writing: a new file in a folder, or
// an existing file. Asked only to name why a save failed.
namespace WriteRights {

bool refused(const QString& path);

} // namespace WriteRights
