#include "translation/qt_texts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>

namespace talvo {

namespace {

const QString kTranslatorName = QStringLiteral("QtTexts");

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
    auto *translator = application.findChild<QTranslator *>(kTranslatorName, Qt::FindDirectChildrenOnly);
    if (!translator) {
        translator = new QTranslator(&application);
        translator->setObjectName(kTranslatorName);
    }
    QCoreApplication::removeTranslator(translator);
    if (translator->load(QStringLiteral("qtbase_") + TwoLetterCode(language), folder))
        QCoreApplication::installTranslator(translator);
    // The application posts the change to every window; delivered now, it
    // cannot overwrite the catalogue's texts that the caller puts next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace talvo
