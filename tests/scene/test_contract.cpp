// The names the QML pages rely on, checked against the meta-objects of the
// real classes: every property with its type, notify signal and access,
// every invokable and signal with its arguments, every enumeration with its
// values, and every text id (the table's and the ones the QML documents
// use). The expected names live in tests/scene/contract/*.txt, one table.
#include "scene/DefLanguages.h"
#include "scene/LoginConstants.h"
#include "scene/QmlNetworkResponse.h"
#include "scene/QmlSceneController.h"
#include "scene/SceneController.h"
#include "scene/Screenshot.h"
#include "scene/TopIconStateModel.h"
#include "scene/UpdateSceneController.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <map>

namespace {

// Returns the trimmed lines of a contract file without blank lines and '#' comments. A file that
// cannot be opened is recorded with EXPECT, because ASSERT can only be used in functions returning
// void; the caller goes on with what it gets.
QStringList contractLines(const QString& file)
{
    QFile in(QString::fromStdString(testsupport::sourceDir()) + "/tests/scene/contract/" + file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Text)) << file.toStdString();
    QStringList lines;
    QTextStream stream(&in);
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            lines.append(line);
    }
    return lines;
}

// Checks one contract line against a meta-object.
void checkLine(const QMetaObject& meta, const QString& line)
{
    SCOPED_TRACE(QString("%1: %2").arg(meta.className(), line).toStdString());
    // Fields are separated by spaces, so a method signature in the contract must be written
    // without any: "f(int,QString)" is one field, "f(int, QString)" would be two and fail the
    // count below.
    const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
    const QString kind = parts.value(0);
    if (kind == "P") {
        // A failed ASSERT leaves only this function, so the remaining lines of the table are still
        // checked.
        ASSERT_EQ(5, parts.size());
        // The lookup also covers base classes, so a property that moves to a base class still
        // satisfies its line.
        const int index = meta.indexOfProperty(parts[1].toLatin1().constData());
        ASSERT_GE(index, 0) << "property missing";
        const QMetaProperty property = meta.property(index);
        EXPECT_EQ(parts[2].toStdString(), std::string(property.typeName()));
        if (parts[3] == "-")
            EXPECT_FALSE(property.hasNotifySignal());
        else
            EXPECT_EQ(parts[3].toStdString(), property.notifySignal().name().toStdString());
        // The access field is read in two ways: a 'W' anywhere in it demands a writable property,
        // while constant is demanded only if the field is exactly "C". Both are checked in each
        // direction, so an unexpected setter fails too.
        const QString access = parts[4];
        EXPECT_EQ(access.contains('W'), property.isWritable()) << "writable";
        EXPECT_EQ(access == "C", property.isConstant()) << "constant";
    } else if (kind == "M" || kind == "S") {
        ASSERT_EQ(2, parts.size());
        // indexOfMethod compares text and finds only normalized signatures.
        const QByteArray signature = QMetaObject::normalizedSignature(parts[1].toLatin1().constData());
        const int index = meta.indexOfMethod(signature.constData());
        ASSERT_GE(index, 0) << "method missing";
        const QMetaMethod method = meta.method(index);
        if (kind == "S") {
            EXPECT_EQ(QMetaMethod::Signal, method.methodType());
        } else {
            // Q_INVOKABLE functions are reported as Method and slots as Slot; the contract accepts
            // either. Access is checked apart because the meta-object lists private and protected
            // slots as well.
            EXPECT_TRUE(method.methodType() == QMetaMethod::Method || method.methodType() == QMetaMethod::Slot);
            EXPECT_EQ(QMetaMethod::Public, method.access());
        }
    } else {
        ADD_FAILURE() << "unknown line";
    }
}

// Works in one direction only: members the class has beyond the table are not reported.
void checkTable(const QMetaObject& meta, const QStringList& lines)
{
    for (const QString& line : lines)
        checkLine(meta, line);
}

} // namespace

TEST(Contract, SceneController)
{
    const QStringList lines = contractLines("scene_controller.txt");
    // An empty or shortened table would otherwise pass with little or nothing checked.
    EXPECT_GT(lines.size(), 150);
    checkTable(SceneController::staticMetaObject, lines);
}

TEST(Contract, UpdateSceneController)
{
    const QStringList lines = contractLines("update_scene_controller.txt");
    EXPECT_GT(lines.size(), 50);
    checkTable(UpdateSceneController::staticMetaObject, lines);
}

TEST(Contract, Singletons)
{
    const std::map<QString, const QMetaObject*> classes = {
        {"QmlNetworkResponse", &QmlNetworkResponse::staticMetaObject},
        {"Screenshot", &Screenshot::staticMetaObject},
        {"TopIconStateModel", &TopIconStateModel::staticMetaObject},
    };
    const QMetaObject* current = nullptr;
    for (const QString& line : contractLines("singletons.txt")) {
        if (line.startsWith('[')) {
            // Strips the brackets: "[Screenshot]" has 12 characters, so 10 are taken from position
            // 1. The lines after it are checked against that class until the next header.
            const auto found = classes.find(line.mid(1, line.size() - 2));
            ASSERT_NE(found, classes.end()) << line.toStdString();
            current = found->second;
            continue;
        }
        // A member line ahead of the first header has no class to be checked against and ends the
        // test.
        ASSERT_NE(nullptr, current);
        checkLine(*current, line);
    }
}

TEST(Contract, Enumerations)
{
    const std::map<QString, const QMetaObject*> classes = {
        {"QmlSceneController", &QmlSceneController::staticMetaObject},
        {"LoginConstants", &LoginConstants::staticMetaObject},
    };
    for (const QString& line : contractLines("enums.txt")) {
        SCOPED_TRACE(line.toStdString());
        const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(parts.size(), 4);
        ASSERT_EQ("E", parts[0]);
        // An unknown class name makes at() throw, which ends the test as failed.
        const QMetaObject* meta = classes.at(parts[1]);
        const int index = meta->indexOfEnumerator(parts[2].toLatin1().constData());
        ASSERT_GE(index, 0);
        const QMetaEnum enumeration = meta->enumerator(index);
        // The first three fields are the kind, the class and the enumeration, the rest NAME=value
        // pairs. A line of five fields therefore expects two keys; this catches names added to the
        // code, the loop below those missing from it.
        EXPECT_EQ(parts.size() - 3, enumeration.keyCount()) << "the enumeration holds other names";
        for (int i = 3; i < parts.size(); ++i) {
            const QStringList pair = parts[i].split('=');
            ASSERT_EQ(2, pair.size());
            bool ok = false;
            // keyToValue returns -1 for an unknown name, which could also be a real value, so ok
            // is what tells them apart.
            EXPECT_EQ(pair[1].toInt(), enumeration.keyToValue(pair[0].toLatin1().constData(), &ok)) << parts[i].toStdString();
            EXPECT_TRUE(ok) << parts[i].toStdString();
        }
    }
}

TEST(Contract, EveryTextIdOfTheTableAndOfTheDocumentsIsAReadOnlyProperty)
{
    // The table's ids.
    QFile table(QString::fromStdString(testsupport::sourceDir()) + "/translations/texts.tsv");
    ASSERT_TRUE(table.open(QIODevice::ReadOnly | QIODevice::Text));
    QSet<QString> ids;
    while (!table.atEnd()) {
        const QString line = QString::fromUtf8(table.readLine());
        // Only lines with a tab count as entries, and the id is the text before the first one.
        if (!line.startsWith('#') && line.contains('\t'))
            ids.insert(line.section('\t', 0, 0));
    }
    EXPECT_GT(ids.size(), 400);
    // And every id a QML document binds to.
    const QRegularExpression used(QStringLiteral("idString\\.(LID_[A-Z]+_[0-9]+_[0-9]+)"));
    QDirIterator documents(QString::fromStdString(testsupport::sourceDir()) + "/qml", {"*.qml"}, QDir::Files,
                           QDirIterator::Subdirectories);
    while (documents.hasNext()) {
        QFile document(documents.next());
        ASSERT_TRUE(document.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(document.readAll());
        // For "idString.LID_PC_50250_05" the capture is "LID_PC_50250_05", the property name
        // without its object.
        for (auto match = used.globalMatch(text); match.hasNext();) {
            const QString id = match.next().captured(1);
            EXPECT_TRUE(ids.contains(id)) << id.toStdString() << " used by " << document.fileName().toStdString();
            // An id missing from the table is still added, so the property checks below cover it
            // too; ids already in the set change nothing.
            ids.insert(id);
        }
    }
    const QMetaObject& meta = DefLanguages::staticMetaObject;
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        const int index = meta.indexOfProperty(id.toLatin1().constData());
        ASSERT_GE(index, 0);
        const QMetaProperty property = meta.property(index);
        EXPECT_STREQ("QString", property.typeName());
        EXPECT_FALSE(property.isWritable());
        // The notify signal is what makes QML bindings read the text again when the language
        // changes.
        EXPECT_EQ("languageChanged", property.notifySignal().name());
        // A property may exist and still have no text, which the checks above would not notice.
        EXPECT_FALSE(DefLanguages::textOf(id).isEmpty());
    }
}
