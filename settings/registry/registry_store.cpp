#include "registry/registry_store.h"

#include "edition/edition_names.h"
#include "files/atomic_file_write.h"
#include "files/file_layer.h"
#include "registry/ini_lines.h"
#include "registry/ini_value_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace talvo {
namespace {

Q_LOGGING_CATEGORY(lcStore, "talvo.settings.store", QtInfoMsg)

// The section that holds the names without a "/".
const QString kRootSection = QStringLiteral("General");

struct ValueName {
    QString section;
    QString key;
};

ValueName SplitName(const QString &name)
{
    const qsizetype slash = name.indexOf(u'/');
    if (slash < 0) {
        return {kRootSection, name};
    }
    return {name.left(slash), name.mid(slash + 1)};
}

// "[name]" gives the name, as the settings class that wrote the file before
// read it: a comment (";") ends the line, the name ends at its "]", and
// "General" is matched in any letter case. Lines before any section belong
// to General.
std::optional<QString> SectionHeader(const QString &line)
{
    QStringView text = QStringView(line).trimmed();
    if (!text.startsWith(u'[')) {
        return std::nullopt;
    }
    text = text.sliced(1);
    if (const qsizetype comment = text.indexOf(u';'); comment >= 0) {
        text = text.first(comment);
    }
    if (const qsizetype close = text.indexOf(u']'); close >= 0) {
        text = text.first(close);
    }
    const QString name = text.trimmed().toString();
    return name.compare(kRootSection, Qt::CaseInsensitive) == 0 ? kRootSection : name;
}

bool IsComment(const QString &line)
{
    return line.trimmed().startsWith(u';');
}

// The key of a "key=value" line, empty for other lines.
QString LineKey(const QString &line)
{
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 || IsComment(line) ? QString() : line.left(equals).trimmed();
}

// The file's lines: none when it is missing, nothing when it exists but
// cannot be read.
std::optional<IniLines> StoreLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QFileInfo::exists(path) ? std::nullopt : std::optional(IniLines());
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return IniLines::Parse(bytes);
}

// Where the value is, and where a new one of its section would go.
struct ValuePlace {
    std::optional<qsizetype> valueLine;   // the last line naming it: the one that counts
    std::optional<qsizetype> sectionEnd;  // after the section's last line that is not blank
};

ValuePlace FindValue(const IniLines &lines, const ValueName &name)
{
    ValuePlace place;
    QString section = kRootSection;
    for (qsizetype index = 0; index < lines.Count(); ++index) {
        const QString &line = lines.Text(index);
        if (const auto header = SectionHeader(line)) {
            section = *header;
            if (section == name.section) {
                place.sectionEnd = index + 1;
            }
            continue;
        }
        if (section != name.section || line.trimmed().isEmpty()) {
            continue;
        }
        place.sectionEnd = index + 1;
        if (LineKey(line) == name.key) {
            place.valueLine = index;
        }
    }
    return place;
}

std::optional<QString> ValueText(const QString &path, const QString &name)
{
    const std::optional<IniLines> lines = StoreLines(path);
    if (!lines) {
        return std::nullopt;
    }
    const ValuePlace place = FindValue(*lines, SplitName(name));
    if (!place.valueLine) {
        return std::nullopt;
    }
    const QString &line = lines->Text(*place.valueLine);
    return line.mid(line.indexOf(u'=') + 1);
}

} // namespace

RegistryStore::RegistryStore(QString iniPath) : iniPath_(std::move(iniPath)) {}

QString RegistryStore::DefaultPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) {
        base = QDir::homePath() + QStringLiteral("/.config");
    }
    return base + u'/' + QString::fromLatin1(BackupName) + QStringLiteral("/registry.ini");
}

bool RegistryStore::KeyExists() const
{
    return QFileInfo::exists(iniPath_);
}

bool RegistryStore::Contains(const QString &name) const
{
    return ValueText(iniPath_, name).has_value();
}

std::optional<QString> RegistryStore::Read(const QString &name) const
{
    const std::optional<QString> text = ValueText(iniPath_, name);
    if (!text) {
        return std::nullopt;
    }
    std::optional<QString> value = IniValueString(*text);
    if (!value) {
        throw ERegistryValue(QStringLiteral("The value \"%1\" is not a string").arg(name).toStdString());
    }
    return value;
}

std::optional<QString> RegistryStore::ReadSetting(const QString &name) const
{
    try {
        return Read(name);
    } catch (const ERegistryValue &) {
        qCWarning(lcStore, "The value \"%s\" of %s is not a string: the built-in value is used",
                  qUtf8Printable(name), qUtf8Printable(iniPath_));
        return std::nullopt;
    }
}

bool RegistryStore::Write(const QString &name, const QString &value) const
{
    if (!CreatePrivateFolder()) {
        return false;
    }
    std::optional<IniLines> lines = StoreLines(iniPath_);
    if (!lines) {
        // Writing a file of the one value in its place would lose the others.
        qCWarning(lcStore, "%s cannot be read: it is left as it is and \"%s\" is not written",
                  qUtf8Printable(iniPath_), qUtf8Printable(name));
        return false;
    }
    const ValueName split = SplitName(name);
    const QString line = split.key + u'=' + QString::fromUtf8(IniValueText(value));
    const ValuePlace place = FindValue(*lines, split);
    if (place.valueLine) {
        lines->Replace(*place.valueLine, line);
    } else if (place.sectionEnd) {
        lines->Insert(*place.sectionEnd, line);
    } else {
        if (lines->Count() > 0) {
            lines->Append(QString());
        }
        lines->Append(u'[' + split.section + u']');
        lines->Append(line);
    }
    try {
        ReplaceFileContents(iniPath_, lines->Bytes(), FileSecrecy::Secret);
        return true;
    } catch (const EFileWrite &) {
        return false;
    }
}

bool RegistryStore::CreatePrivateFolder() const
{
    const QString folder = QFileInfo(iniPath_).absolutePath();
    if (QFileInfo(folder).isDir()) {
        return true;
    }
    return QDir().mkpath(folder) && MakeFolderOwnerOnly(QFile::encodeName(folder).toStdString());
}

} // namespace talvo
