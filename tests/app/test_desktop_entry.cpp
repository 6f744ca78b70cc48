// The desktop entry the install writes: valid for desktop-file-validate,
// and its Exec line read as the Desktop Entry rules read it gives the start
// script's path as one argument, whatever the install prefix holds.
#include "testsupport/TestFiles.h"

#include <QProcess>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The value of a string key: \s, \n, \t, \r and \\ stand for their characters.
std::string unescapeString(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char c = value[++i];
        out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    return out;
}

// The arguments of an Exec value (after the string unescaping): blanks
// separate them; inside double quotes a backslash escapes '"', '`', '$'
// and '\'; "%%" is a "%". False when the line breaks the rules.
bool splitExec(const std::string& line, std::vector<std::string>& arguments)
{
    arguments.clear();
    std::string current;
    bool inArgument = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ') {
            if (inArgument)
                arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else if (c == '"') {
            inArgument = true;
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\') {
                    if (++i == line.size() || std::string("\"`$\\").find(line[i]) == std::string::npos)
                        return false;
                } else if (std::string("`$").find(line[i]) != std::string::npos) {
                    return false; // must be escaped inside quotes
                }
                if (line[i] == '%') {
                    if (i + 1 == line.size() || line[++i] != '%')
                        return false;
                }
                current += line[i];
            }
            if (i == line.size())
                return false;
        } else {
            // Reserved characters may appear only inside quotes.
            if (std::string("\t\n\"'\\><~|&;$*?#()`").find(c) != std::string::npos)
                return false;
            if (c == '%') {
                if (i + 1 == line.size() || line[++i] != '%')
                    return false;
            }
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.push_back(current);
    return true;
}

std::string execValue(const std::string& entry)
{
    const size_t at = entry.find("\nExec=");
    if (at == std::string::npos)
        return std::string();
    const size_t begin = at + 6;
    return entry.substr(begin, entry.find('\n', begin) - begin);
}

int run(const QString& program, const QStringList& arguments, QString& output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return -1;
    output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

TEST(DesktopEntry, ItsExecLineStartsTheScriptAsOneArgumentWhateverThePrefix)
{
    const char* source = std::getenv("ORVANDO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string root = testsupport::makeTempDir("desktop-entry");
    for (const std::string name : {"plain", "with blank", "dollar $HOME", "quote \" and ' apostrophe",
                                   "percent %f", "back`tick", "semi;colon & amp"}) {
        SCOPED_TRACE(name);
        const std::string prefix = root + "/" + name;
        QString output;
        ASSERT_EQ(run(QStringLiteral(CMAKE_COMMAND_PATH),
                      {QString::fromStdString("-DCMAKE_INSTALL_PREFIX=" + prefix),
                       QStringLiteral("-DORVANDO_INSTALL_FOLDER=lib/orvando"), QStringLiteral("-P"),
                       QString::fromLatin1(source) + "/cmake/InstallDesktopEntry.cmake"},
                      output),
                  0)
            << output.toStdString();
        const std::string file = prefix + "/share/applications/orvando.desktop";
        EXPECT_EQ(fs::read_symlink(prefix + "/bin/orvando"), fs::path("../lib/orvando/orvando"));
        EXPECT_EQ(run(QStringLiteral("desktop-file-validate"), {QString::fromStdString(file)}, output), 0)
            << output.toStdString();
        EXPECT_TRUE(output.trimmed().isEmpty()) << output.toStdString();
        std::vector<std::string> arguments;
        const std::string exec = execValue(testsupport::readFile(file));
        ASSERT_TRUE(splitExec(unescapeString(exec), arguments)) << exec;
        EXPECT_EQ(arguments, std::vector<std::string>{prefix + "/lib/orvando/orvando"}) << exec;
    }
}

} // namespace
