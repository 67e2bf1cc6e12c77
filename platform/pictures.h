#pragma once

#include <QIcon>
#include <QString>

// The program's own pictures, by name. Each is loaded from the compiled-in
// resources (":/icons/<name>.svg", else ":/icons/<name>.png") the first time
// it is asked for and then shared: every window that shows it gets the same
// QIcon, which renders crisply at any scale the screen asks for.
namespace Pictures {

// A picture that does not exist gives a null icon.
QIcon icon(const QString &name);

} // namespace Pictures
