// Turns a text table (translations/texts.tsv for Orvando) into the sources
// the build needs: a header declaring one read-only QString property per
// text id on a generated class (DefLanguagesTexts unless --class names
// another), the table of ids and English texts, and one translation source
// per locale, "<prefix><locale>.ts" (prefix "navi_" unless --prefix names
// another; context "DefLanguages", the id as source text, and in the
// context "Language" the locale's own code).
// Usage: textgen [--class NAME] [--prefix PREFIX] <table> <out folder> <ts folder> <locale>...
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Row {
    std::string id;
    std::string text; // unescaped
};

bool validId(const std::string& id)
{
    if (id.rfind("LID_", 0) != 0 || id.size() < 8)
        return false;
    for (char c : id) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

bool unescape(const std::string& in, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        if (++i == in.size())
            return false;
        switch (in[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        default: return false;
        }
    }
    return true;
}

// A C++ string literal of UTF-8 text.
std::string literal(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        default:
            if (c < 0x20 || c >= 0x80) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\%03o", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string xml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// Writes the file only when its content changes, so an unchanged table
// does not rebuild everything that includes the header.
bool writeIfChanged(const std::string& path, const std::string& content)
{
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::stringstream old;
            old << in.rdbuf();
            if (old.str() == content)
                return true;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}

// A C++ identifier, as the generated class's name and file name.
bool validClassName(const std::string& name)
{
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string className = "DefLanguagesTexts";
    std::string prefix = "navi_";
    std::vector<std::string> args(argv + 1, argv + argc);
    while (args.size() >= 2 && (args[0] == "--class" || args[0] == "--prefix")) {
        (args[0] == "--class" ? className : prefix) = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() < 4 || !validClassName(className)) {
        std::cerr << "usage: textgen [--class NAME] [--prefix PREFIX] <table> <out folder> <ts folder> <locale>...\n";
        return 2;
    }
    const std::string tablePath = args[0];
    const std::string tableName = tablePath.substr(tablePath.find_last_of('/') + 1);
    std::ifstream table(tablePath);
    if (!table) {
        std::cerr << "textgen: cannot read " << tablePath << "\n";
        return 1;
    }
    std::vector<Row> rows;
    std::set<std::string> seen;
    std::string line;
    int lineNo = 0;
    while (std::getline(table, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const size_t tab = line.find('\t');
        Row row;
        row.id = line.substr(0, tab);
        if (tab == std::string::npos || !validId(row.id) || !unescape(line.substr(tab + 1), row.text)
            || row.text.empty()) {
            std::cerr << tablePath << ":" << lineNo << ": expected <id><tab><text>\n";
            return 1;
        }
        if (!seen.insert(row.id).second) {
            std::cerr << tablePath << ":" << lineNo << ": " << row.id << " appears twice\n";
            return 1;
        }
        rows.push_back(std::move(row));
    }

    const std::string outDir = args[1];
    const std::string generated = "// Generated from " + tableName + "; do not edit.\n";
    std::ostringstream h;
    h << "#pragma once\n" << generated << "#include <QObject>\n#include <QString>\n\n"
      << "class " << className << " : public QObject {\n    Q_OBJECT\n";
    for (const Row& row : rows)
        h << "    Q_PROPERTY(QString " << row.id << " READ " << row.id << " NOTIFY languageChanged)\n";
    h << "public:\n    explicit " << className << "(QObject* parent = nullptr) : QObject(parent) {}\n\n"
      << "    // The number of text ids, their ids and English texts, in table order.\n"
         "    static int count();\n    static const char* id(int index);\n    static const char* english(int index);\n"
         "    // The text of an id in the current language.\n    static QString text(int index);\n\n";
    for (size_t i = 0; i < rows.size(); ++i)
        h << "    QString " << rows[i].id << "() const { return text(" << i << "); }\n";
    h << "\nsignals:\n    void languageChanged();\n};\n";

    std::ostringstream c;
    const std::string cls = className + "::";
    c << generated << "#include \"" << className << ".h\"\n\nnamespace {\nconst char* const kIds[] = {\n";
    for (const Row& row : rows)
        c << "    \"" << row.id << "\",\n";
    c << "};\nconst char* const kEnglish[] = {\n";
    for (const Row& row : rows)
        c << "    " << literal(row.text) << ",\n";
    c << "};\n} // namespace\n\nint " << cls << "count() { return " << rows.size() << "; }\n"
      << "const char* " << cls << "id(int index) { return index >= 0 && index < count() ? kIds[index] : \"\"; }\n"
      << "const char* " << cls << "english(int index)\n"
      << "{\n    return index >= 0 && index < count() ? kEnglish[index] : \"\";\n}\n";
    if (!writeIfChanged(outDir + "/" + className + ".h", h.str())
        || !writeIfChanged(outDir + "/" + className + ".cpp", c.str())) {
        std::cerr << "textgen: cannot write into " << outDir << "\n";
        return 1;
    }

    const std::string tsDir = args[2];
    for (size_t a = 3; a < args.size(); ++a) {
        const std::string& locale = args[a];
        std::ostringstream ts;
        ts << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"" << locale
           << "\">\n<context>\n    <name>DefLanguages</name>\n";
        for (const Row& row : rows) {
            ts << "    <message>\n        <source>" << row.id << "</source>\n        <translation>" << xml(row.text)
               << "</translation>\n    </message>\n";
        }
        // Names the file that is loaded (QCoreApplication::translate("Language", "language")).
        ts << "</context>\n<context>\n    <name>Language</name>\n    <message>\n        <source>language</source>\n"
              "        <translation>"
           << locale << "</translation>\n    </message>\n</context>\n</TS>\n";
        if (!writeIfChanged(tsDir + "/" + prefix + locale + ".ts", ts.str())) {
            std::cerr << "textgen: cannot write " << locale << "\n";
            return 1;
        }
    }
    return 0;
}
