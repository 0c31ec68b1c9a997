// The per-user store's file: values written by hand read as written, values
// the program writes (now or with the settings class before) read back the
// same, and a write leaves the rest of the file alone.
#include "registry/registry_store.h"
#include "registry/registry_values.h"
#include "registry/secret_settings.h"
#include "registry/service_domain.h"

#include "qstring_printer.h"
#include "tests/test_support.h"
#include "tests/unreadable_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {
namespace {

// Each test gets a fresh temporary folder holding the store's INI file one subfolder down, with
// helpers to seed the file with raw bytes and to read it through QSettings.
class StoreFile : public ::testing::Test {
protected:
    // The file sits in a subfolder, so the store's first write on a fresh fixture has to create
    // that folder itself.
    QString IniPath() const { return folder_.filePath(QStringLiteral("talvo Backup/registry.ini")); }
    // Each call builds a new store on the path, so nothing one store object read carries over to
    // the next call.
    RegistryStore Store() const { return RegistryStore(IniPath()); }
    void WriteByHand(const QByteArray &text) const
    {
        // The subfolder has to exist before the raw bytes can be written.
        QDir().mkpath(QFileInfo(IniPath()).absolutePath());
        test::WriteFile(IniPath(), text);
    }

    // QSettings keeps a process-wide cache of each file it read and trusts it
    // while the file's size and time stamp stay the same, which two quick
    // writes of equally long values leave so: read a copy of its own instead.
    QVariant ReadWithQSettings(const QString &name)
    {
        // A new name per read gives each copy a path QSettings has never cached.
        const QString copy = folder_.filePath(QStringLiteral("copy-%1.ini").arg(copies_++));
        QFile::copy(IniPath(), copy);
        // The temporary QSettings object is dropped right after reading the one value.
        return QSettings(copy, QSettings::IniFormat).value(name);
    }

    // Removed with every file in it when the fixture is destroyed.
    QTemporaryDir folder_;
    // Counter that keeps copy names distinct.
    int copies_ = 0;
};

// Commas and semicolons are not separators, outer spaces and tabs are trimmed, quotes around the
// whole value are dropped while other quotes stay, and only a doubled backslash turns into one.
TEST_F(StoreFile, AHandWrittenValueReadsWhole)
{
    // "read" is null where the value is not in General.
    const struct {
        // The later cases cover headers: a comment after the header, General in another case or
        // padded with spaces, a lone CR as line end, and a byte that is not UTF-8 reading as the
        // replacement character.
        const char *line;
        const char *read;
    } cases[] = {
        {"pathconf=/home/u/Dupont, Marie", "/home/u/Dupont, Marie"},
        {"pathconf=/home/u/a;b", "/home/u/a;b"},
        {"pathconf=/home/u/a ; b, c", "/home/u/a ; b, c"},
        {"pathconf =  /home/u/spaces around  \t", "/home/u/spaces around"},
        {"pathconf=\"/home/u/quoted, ; kept \"", "/home/u/quoted, ; kept "},
        {"pathconf=\"a\", \"b\"", "\"a\", \"b\""},
        {"pathconf=/home/u/My \"stuff\"", "/home/u/My \"stuff\""},
        {"pathconf=/home/u/caf\xc3\xa9 \xc5\x82\xc3\xb3" "d\xc5\xba", "/home/u/caf\u00e9 \u0142\u00f3d\u017a"},
        {"pathconf=C:\\Users\\x\\", "C:\\Users\\x\\"},
        {"pathconf=C:\\\\talvo", "C:\\talvo"},
        {"pathconf=a=b", "a=b"},
        {"pathconf=@home", "@home"},
        {"pathconf=", ""},
        // Forms the settings class that wrote the file before read this way.
        {"[Service] ; mine\r\npathconf=/filed/under/Service", nullptr},
        {"[Service]; mine\r\n[General] ; back\r\npathconf=/home/u", "/home/u"},
        {"[Secrets]\r\nx=1\r\n[general]\r\npathconf=/lower/case", "/lower/case"},
        {"[Secrets]\r\nx=1\r\n[ GENERAL ]\r\npathconf=/upper/case", "/upper/case"},
        {"user=moi\rpathconf=/after/a/lone/CR", "/after/a/lone/CR"},
        {"pathconf=/home/u/caf\xe9 x", "/home/u/caf\ufffd x"},
    };
    for (const auto &c : cases) {
        // Each case rewrites the whole file with a comment, a General header and its line, all
        // ending in CR LF, so earlier cases leave nothing behind.
        WriteByHand(QByteArray("; written by hand\r\n[General]\r\n") + c.line + "\r\n");
        // A null read becomes std::nullopt, which is how Read reports an absent name.
        const std::optional<QString> expected =
            c.read ? std::optional(QString::fromUtf8(c.read)) : std::nullopt;
        EXPECT_EQ(Store().Read(QStringLiteral("pathconf")), expected) << c.line;
    }
}

TEST_F(StoreFile, SectionsCommentsAndTheLastOfTwoValues)
{
    // The first line has no header above it yet must read by its bare name, like a General value.
    WriteByHand("user=before any section\n"
                "[Secrets]\n"
                "DefaultSocksPassword=a, b\n"
                ";Langue=commented out\n"
                "[General]\n"
                "Serveur=first\n"
                "Serveur=second\n");
    EXPECT_EQ(Store().Read(QStringLiteral("user")), QStringLiteral("before any section"));
    EXPECT_EQ(Store().Read(QStringLiteral("Secrets/DefaultSocksPassword")), QStringLiteral("a, b"));
    // A name in another section is reached only with its section prefix.
    EXPECT_EQ(Store().Read(QStringLiteral("DefaultSocksPassword")), std::nullopt);
    // A line starting with a semicolon is a comment, not a key whose name begins with a semicolon.
    EXPECT_FALSE(Store().Contains(QStringLiteral("Langue")));
    EXPECT_FALSE(Store().Contains(QStringLiteral(";Langue")));
    // When a name appears twice the later line wins.
    EXPECT_EQ(Store().Read(QStringLiteral("Serveur")), QStringLiteral("second"));
}

// Values of every kind the program may write, through this store, through
// the settings class that wrote the store before, and read either way.
TEST_F(StoreFile, WrittenValuesReadBackTheSameWhoeverWroteThem)
{
    // Each value stresses the INI escaping: separators, outer spaces, quotes, backslashes,
    // non-ASCII text including a character outside the BMP, QSettings' own @ markers, control
    // characters, an embedded NUL and a null string.
    const QString values[] = {
        QStringLiteral("a,b"),
        QStringLiteral("a;b"),
        QStringLiteral("a=b"),
        QStringLiteral(" lead and trail "),
        QStringLiteral("q\"uote\""),
        QStringLiteral("\"whole\""),
        QStringLiteral("back\\slash\\"),
        QStringLiteral("C:\\new\\x41"),
        QStringLiteral("caf\u00e9 \u0142 \u4e2d \U0001F600"),
        QStringLiteral("@at"),
        QStringLiteral("@@two"),
        QStringLiteral("@ByteArray(x)"),
        QStringLiteral("tab\there\nnew line\r\x01" "1\x7f"),
        QString::fromUtf16(u"nul\0" "1", 5),
        QStringLiteral("Dupont, Marie; \"Bureau\" \\ 50%"),
        QString(),
    };
    const QString name = QStringLiteral("Secrets/DefaultFirstRunPin");
    for (const QString &value : values) {
        // Names the value in every failure of this iteration.
        SCOPED_TRACE(value.toStdString());
        ASSERT_TRUE(Store().Write(name, value));
        EXPECT_EQ(Store().Read(name), value);
        // QSettings must read the same value from the text this store wrote.
        EXPECT_EQ(ReadWithQSettings(name), QVariant(value));

        // Starting again without the file lets QSettings write the value in its own format for the
        // store to read.
        QFile::remove(IniPath());
        {
            // The block ends the QSettings object, whose destructor writes its changes to the file
            // before the store reads it.
            QSettings before(IniPath(), QSettings::IniFormat);
            before.setValue(name, value);
        }
        EXPECT_EQ(Store().Read(name), value);
    }
}

TEST_F(StoreFile, AWriteLeavesTheOtherLinesAsTheyWere)
{
    // This value holds a comma, so the store has to quote it; the other values need no quoting.
    const std::pair<QString, QString> user{QStringLiteral("user"), QStringLiteral("moi, aussi")};
    const std::pair<QString, QString> language{QStringLiteral("Langue"), QStringLiteral("ENG")};
    const std::pair<QString, QString> pin{QStringLiteral("Secrets/DefaultFirstRunPin"),
                                          QStringLiteral("2468")};
    const std::pair<QString, QString> domain{QStringLiteral("Service/Domain"), QStringLiteral("x.net")};
    const struct {
        const char *what;
        QByteArray byHand;
        QList<std::pair<QString, QString>> writes;
        // The exact bytes the file must hold after all of the case's writes.
        QByteArray written;
    } cases[] = {
        {"values replaced, added to their section and in a new section",
         "; my folder\n"
         "[General]\n"
         "pathconf=/home/u/a;b, c\n"
         "user=old\n"
         "\n"
         "[Service]\n"
         "Domain=autre.net\n",
         {user, language, pin},
         "; my folder\n"
         "[General]\n"
         "pathconf=/home/u/a;b, c\n"
         "user=\"moi, aussi\"\n"
         "Langue=ENG\n"
         "\n"
         "[Service]\n"
         "Domain=autre.net\n"
         "\n"
         "[Secrets]\n"
         "DefaultFirstRunPin=2468\n"},
        {"lines that are not UTF-8",
         "[General]\npathconf=/home/u/caf\xe9\nuser=old\n[S\xe9]\nk=\xff\n",
         {user},
         "[General]\npathconf=/home/u/caf\xe9\nuser=\"moi, aussi\"\n[S\xe9]\nk=\xff\n"},
        {"CR LF line ends",
         "[General]\r\npathconf=/home/u\r\nuser=old\r\n",
         {user, language},
         "[General]\r\npathconf=/home/u\r\nuser=\"moi, aussi\"\r\nLangue=ENG\r\n"},
        {"lone CR line ends, a section in lower case, a header with a comment",
         "; mine\r[general]\rpathconf=/home/u\r[Service] ; autre\rDomain=autre.net\r",
         {language, domain},
         "; mine\r[general]\rpathconf=/home/u\rLangue=ENG\r[Service] ; autre\rDomain=x.net\r"},
        {"a byte order mark and no line end at the end",
         "\xef\xbb\xbf[General]\npathconf=/home/u",
         {language},
         "\xef\xbb\xbf[General]\npathconf=/home/u\nLangue=ENG\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own raw file, which replaces the previous case's file.
        WriteByHand(c.byHand);
        // Writes run in order, each through a new store reading the file the previous write left.
        for (const auto &[name, value] : c.writes) {
            ASSERT_TRUE(Store().Write(name, value));
        }
        // Untouched lines, the line-end style, undecodable bytes, a byte order mark and comments
        // all survive; a changed value is rewritten in place, a new name goes after the last value
        // of its section, a new section is appended after a blank line, and a last line without a
        // line end gets one.
        EXPECT_EQ(test::ReadFile(IniPath()), c.written);
        // The store leaves the file readable and writable by its owner only, though it was created
        // by hand.
        EXPECT_EQ(test::FileMode(IniPath()), 0600u);
    }
}

TEST_F(StoreFile, AValueOfAnotherTypeRaisesOrLeavesTheBuiltInSetting)
{
    // Each text uses the @ form of a non-string type; the last is wrapped in quotes and must still
    // count as one.
    const char *typed[] = {"@ByteArray(x)", "@Variant(\\0\\0\\0\\x7f)", "@Invalid()", "\"@Rect(1 2 3 4)\""};
    for (const char *text : typed) {
        WriteByHand(QByteArray("[Service]\nDomain=") + text + "\n[Secrets]\nSettingsKeyPassPhrase=" + text +
                    "\n");
        // Read refuses such a value with ERegistryValue instead of returning its text.
        EXPECT_THROW(Store().Read(QStringLiteral("Service/Domain")), ERegistryValue) << text;
        // ReadSetting instead treats the value as absent.
        EXPECT_EQ(Store().ReadSetting(QStringLiteral("Service/Domain")), std::nullopt) << text;
        // So the server naming falls back to its default domain and gives the same address as a
        // default ServerNaming.
        EXPECT_EQ(LoadServerNaming(Store()).Address(QStringLiteral("sftp1")),
                  ServerNaming().Address(QStringLiteral("sftp1")))
            << text;
        // Likewise the secret settings keep the built-in pass phrase.
        EXPECT_EQ(SecretSettings::Load(Store()).settingsKeyPassPhrase,
                  SecretSettings::BuiltIn().settingsKeyPassPhrase)
            << text;
    }
}

// A write would otherwise put a file of the one value in place of the
// values it could not read.
TEST_F(StoreFile, AStoreThatCannotBeOpenedIsNotWrittenOver)
{
    const QByteArray byHand = "[General]\npathconf=/home/u/settings\nuser=old\n"
                              "[Secrets]\nSettingsKeyConstant=4141\n";
    WriteByHand(byHand);
    {
        // While this object lives the file cannot be opened for reading; leaving the block makes
        // it readable again.
        const test::UnreadableFile unreadable(IniPath());
        ASSERT_FALSE(QFile(IniPath()).open(QIODevice::ReadOnly)) << "the file must be unreadable here";
        // The file is still there, so the key counts as existing.
        EXPECT_TRUE(Store().KeyExists());
        // An unreadable file makes the value read as absent rather than throw.
        EXPECT_EQ(Store().Read(QStringLiteral("pathconf")), std::nullopt);
        // Write refuses instead of replacing the file with one holding only the new value.
        EXPECT_FALSE(Store().Write(QStringLiteral("user"), QStringLiteral("moi")));
        // The higher-level writers report the same refusal, the sealed password write included.
        const TPourBaseDeRegistre registry(Store(), SecretSettings::BuiltIn().Key());
        EXPECT_FALSE(registry.WriteUser(QStringLiteral("moi")));
        EXPECT_FALSE(registry.WritePassword(QStringLiteral("secret")));
    }
    // Once readable again the file holds exactly the hand-written bytes.
    EXPECT_EQ(test::ReadFile(IniPath()), byHand);
    EXPECT_EQ(Store().Read(QStringLiteral("pathconf")), QStringLiteral("/home/u/settings"));
}

TEST_F(StoreFile, AStoreThatCannotBeReadHoldsNoValue)
{
    // A folder stands where the file should be: it exists, so KeyExists is true, but it can be
    // neither read nor replaced.
    QDir().mkpath(IniPath());
    EXPECT_TRUE(Store().KeyExists());
    EXPECT_FALSE(Store().Contains(QStringLiteral("pathconf")));
    EXPECT_EQ(Store().Read(QStringLiteral("pathconf")), std::nullopt);
    EXPECT_FALSE(Store().Write(QStringLiteral("pathconf"), QStringLiteral("/x")));
}

} // namespace
} // namespace talvo
