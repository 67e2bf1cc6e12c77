#include "platform/pictures.h"

#include <QFile>
#include <QHash>

namespace Pictures {

QIcon icon(const QString &name)
{
    // Kept for the program's life and never destroyed: icons must not be
    // torn down after the application object in a static destructor.
    static auto *cache = new QHash<QString, QIcon>();
    auto found = cache->constFind(name);
    if (found != cache->constEnd())
        return *found;
    QIcon picture;
    for (const char *extension : {".svg", ".png"}) {
        const QString path = QStringLiteral(":/icons/") + name + QLatin1String(extension);
        if (QFile::exists(path)) {
            picture = QIcon(path);
            break;
        }
    }
    cache->insert(name, picture);
    return picture;
}

} // namespace Pictures
