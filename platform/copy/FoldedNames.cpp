#include "platform/copy/FoldedNames.h"

#include <QString>
#include <QVector>

namespace copynames {

std::string fold(const std::string& utf8)
{
    // Per code point and without the special cases of a full mapping: "ß"
    // stays one character, as it does in the up-case table.
    QVector<uint> points = QString::fromStdString(utf8).toUcs4();
    for (uint& point : points)
        point = QChar::toUpper(point);
    return QString::fromUcs4(points.constData(), points.size()).toStdString();
}

bool FoldedNames::claim(const std::vector<std::string>& relatives, Collision& collision)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::unordered_map<std::string, Claimed> batch;
    const auto check = [&](const std::string& name, bool folder, std::size_t index) {
        const std::string folded = fold(name);
        for (const auto* names : {&mNames, &batch}) {
            const auto it = names->find(folded);
            if (it == names->end())
                continue;
            if (it->second.name == name && it->second.folder == folder)
                return true;
            collision = Collision{it->second.name, name, index};
            return false;
        }
        batch.emplace(folded, Claimed{name, folder});
        return true;
    };
    for (std::size_t i = 0; i < relatives.size(); ++i) {
        const std::string& path = relatives[i];
        for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
            if (!check(path.substr(0, slash), true, i))
                return false;
        if (!check(path, false, i))
            return false;
    }
    mNames.merge(batch);
    return true;
}

} // namespace copynames
