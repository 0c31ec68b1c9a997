#include "translation/qt_texts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>

namespace talvo {

namespace {

const QString kTranslatorName = QStringLiteral("QtTexts");
const char *const kLoadedFrom = "loadedFrom";

} // namespace

QString TwoLetterCode(Language language)
{
    return LanguageCode(language).left(2).toLower();
}

QString QtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void FollowQtTexts(Language language, const QString &folder)
{
    QCoreApplication &application = *QCoreApplication::instance();
    const QString name = QStringLiteral("qtbase_") + TwoLetterCode(language);
    auto *translator = application.findChild<QTranslator *>(kTranslatorName, Qt::FindDirectChildrenOnly);
    // The start asks for the language before the window does: one load.
    if (translator && !translator->isEmpty() && translator->property(kLoadedFrom) == QString(folder + u'/' + name))
        return;
    if (!translator) {
        translator = new QTranslator(&application);
        translator->setObjectName(kTranslatorName);
    }
    QCoreApplication::removeTranslator(translator);
    translator->setProperty(kLoadedFrom, QString(folder + u'/' + name));
    if (translator->load(name, folder))
        QCoreApplication::installTranslator(translator);
    // The application posts the change to every window; delivered now, it
    // cannot overwrite the catalogue's texts that the caller puts next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace talvo
