/*
 * Helpers for the settings tests. They build contexts from the built-in secrets or from an INI
 * store, each with French date and number conventions. They also read and write files, read
 * permission bits, and call the external xmllint program to canonicalize or check saved XML.
 * Failures to read, write, stat or run xmllint throw std::runtime_error, which fails the calling
 * test.
 */
#include "tests/test_support.h"

#include "secrets/sealed_text.h"

#include <QFile>
#include <QProcess>

#include <stdexcept>

#include <sys/stat.h>

namespace talvo::test {
namespace {

// Starts xmllint and waits up to 60 seconds. A timeout or failed start throws. Otherwise the exit
// code goes to the out-parameter and standard output is returned; standard error is not captured.
QByteArray RunXmllint(const QStringList &arguments, int &exitCode)
{
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), arguments);
    if (!xmllint.waitForFinished(60000)) {
        throw std::runtime_error("xmllint did not run");
    }
    exitCode = xmllint.exitCode();
    return xmllint.readAllStandardOutput();
}

} // namespace

// Day-month-year order, "/" between date parts, ":" between time parts and "," as decimal
// separator.
TextLocale FrenchLocale()
{
    return TextLocale{TextLocale::DateOrder::DayMonthYear, u'/', u':', u','};
}

std::shared_ptr<const SettingsContext> ContextWithoutStore()
{
    // The last member is nullptr, so there is no store; the key and default SOCKS password come
    // straight from the built-in secrets.
    const SecretSettings secrets = SecretSettings::BuiltIn();
    return std::make_shared<const SettingsContext>(
        SettingsContext{secrets.Key(), secrets.defaultSocksPassword, FrenchLocale(), nullptr});
}

std::shared_ptr<const SettingsContext> ContextWithStore(const QString &iniPath)
{
    // Takes the store's context and swaps only its locale, so results do not depend on the
    // machine's conventions.
    SettingsContext context = *SettingsContext::FromStore(RegistryStore(iniPath));
    context.locale = FrenchLocale();
    return std::make_shared<const SettingsContext>(std::move(context));
}

std::shared_ptr<const SettingsContext> ContextWithoutUsableKey()
{
    const SecretSettings secrets = SecretSettings::BuiltIn();
    // Keeps the built-in pass phrase and replaces only the sealed constant with plain text.
    return std::make_shared<const SettingsContext>(
        SettingsContext{SettingsKey("NOT-A-SEALED-CONSTANT", secrets.settingsKeyPassPhrase),
                        secrets.defaultSocksPassword, FrenchLocale(), nullptr});
}

std::shared_ptr<const SettingsContext> ContextWithPassPhrase(const std::string &passPhrase)
{
    const SecretSettings secrets = SecretSettings::BuiltIn();
    // The reverse of the context above: keeps the built-in constant and replaces only the pass
    // phrase.
    return std::make_shared<const SettingsContext>(
        SettingsContext{SettingsKey(secrets.settingsKeyConstant, passPhrase), secrets.defaultSocksPassword,
                        FrenchLocale(), nullptr});
}

QString FixturePath(const QString &name)
{
    // TALVO_TESTDATA_DIR is joined by string-literal concatenation, so it must expand to a string
    // literal.
    return QStringLiteral(TALVO_TESTDATA_DIR "/settings/") + name;
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    return file.readAll();
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate keeps shorter content from leaving old bytes behind. A short write throws as well.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

unsigned FileMode(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        throw std::runtime_error("cannot stat " + path.toStdString());
    }
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits of st_mode.
    return info.st_mode & 07777;
}

QByteArray CanonicalXml(const QString &path)
{
    int exitCode = -1;
    const QByteArray canonical = RunXmllint({QStringLiteral("--c14n"), path}, exitCode);
    if (exitCode != 0) {
        throw std::runtime_error("xmllint --c14n failed on " + path.toStdString());
    }
    return canonical;
}

bool XmllintAccepts(const QString &path)
{
    int exitCode = -1;
    // The output is discarded; only the exit code decides.
    RunXmllint({QStringLiteral("--noout"), path}, exitCode);
    return exitCode == 0;
}

QString SealWithBuiltInKey(const QString &value, TKeyHash keyHash)
{
    return SealStoredText(value, SecretSettings::BuiltIn().Key(), keyHash);
}

} // namespace talvo::test
