// Qt's own texts in the interface language: the restore's folder picker and
// a text field's menu, at start and after a switch of language; the picker
// cuts none of its texts, and its dates are whole in the system's locale.
#include "folder_dates.h"
#include "shell_fixture.h"

#include "options/add_user_dialog.h"
#include "shell/folder_dialog.h"
#include "shell/form_sftp.h"
#include "translation/qt_texts.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <map>
#include <memory>

using namespace talvo;
using namespace talvo::testing_support;

Q_DECLARE_METATYPE(Language)

namespace {

constexpr int kDateColumn = 3;
const QString kTitle = QStringLiteral("Choisissez le dossier de destination");

// What Qt's translation of each language says, Qt's English for English.
struct TQtTexts {
    QStringList picker; // the accept and cancel buttons, the "Look in" label
    QStringList menu;   // a text field's menu, its items' shortcuts left out
};

const TQtTexts &Expected(Language language)
{
    static const std::map<Language, TQtTexts> texts{
        {Language::Francais,
         {{"&Choisir", "Annuler", "Voir dans :"},
          {"&Annuler", "&Rétablir", "Co&uper", "Cop&ier", "Co&ller", "Supprimer", "Tout sélectionner"}}},
        {Language::Anglais,
         {{"&Choose", "Cancel", "Look in:"},
          {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}}},
        {Language::Italien,
         {{"S&cegli", "Annulla", "Cerca in:"},
          {"Ann&ulla", "&Rifai", "&Taglia", "&Copia", "&Incolla", "Elimina", "Seleziona tutto"}}},
        {Language::Espagnol,
         {{"&Seleccionar", "Cancelar", "Ver en:"},
          {"&Deshacer", "&Rehacer", "Cor&tar", "&Copiar", "&Pegar", "Borrar", "Seleccionar todo"}}},
        {Language::Allemand,
         {{"&Auswählen", "Abbrechen", "Suchen in:"},
          {"&Rückgängig", "Wieder&herstellen", "&Ausschneiden", "&Kopieren", "Einf&ügen", "Löschen",
           "Alles auswählen"}}},
        {Language::Hollandais,
         {{"&Kiezen", "Annuleren", "Zoeken in:"},
          {"&Ongedaan maken", "Opnie&uw", "Kni&ppen", "&Kopiëren", "P&lakken", "Verwijderen",
           "Alles selecteren"}}},
    };
    return texts.at(language);
}

QStringList PickerTexts(const QFileDialog &picker)
{
    const QDialogButtonBox &buttons = *picker.findChild<QDialogButtonBox *>();
    return {buttons.button(QDialogButtonBox::Open)->text(), buttons.button(QDialogButtonBox::Cancel)->text(),
            picker.findChild<QLabel *>(QStringLiteral("lookInLabel"))->text()};
}

// The picker's texts that do not fit their place: the date column's
// caption, the side bar's places.
QStringList CutTexts(const QFileDialog &picker)
{
    QStringList cut;
    const QHeaderView &header = *picker.findChild<QTreeView *>()->header();
    if (header.sectionSize(kDateColumn) < header.sectionSizeHint(kDateColumn))
        cut << header.model()->headerData(kDateColumn, Qt::Horizontal).toString();
    const QAbstractItemView &sideBar = *picker.findChild<QListView *>(QStringLiteral("sidebar"));
    for (int row = 0; row < sideBar.model()->rowCount(); ++row) {
        const QModelIndex place = sideBar.model()->index(row, 0);
        if (sideBar.sizeHintForIndex(place).width() > sideBar.viewport()->width())
            cut << place.data().toString();
    }
    return cut;
}

QStringList ShownCaptions(const QTreeView &details)
{
    QStringList captions;
    for (int column = 0; column < details.model()->columnCount(); ++column)
        if (!details.isColumnHidden(column))
            captions << details.model()->headerData(column, Qt::Horizontal).toString();
    return captions;
}

// The menu the right button opens on the field, as the user reads it.
QStringList MenuTexts(QLineEdit &field)
{
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction *item : menu->actions())
        if (!item->isSeparator())
            texts << item->text().section(u'\t', 0, 0);
    return texts.mid(0, 7);
}

// A field of the program that the user types into.
QLineEdit &LoginField(const TFormSFTP &window)
{
    return *window.AddUserDialog().findChild<QLineEdit *>(QStringLiteral("loginEdit"));
}

std::unique_ptr<QFileDialog> Picker(TFormSFTP &window)
{
    return MakeFolderDialog(window, kTitle, QDir::tempPath());
}

} // namespace

class QtTextsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The picker keeps its history in Qt's settings: not the user's.
        QStandardPaths::setTestModeEnabled(true);
    }

    // Each test starts from Qt's English and without an earlier picker's
    // layout, which Qt keeps in its settings.
    void init()
    {
        FollowQtTexts(Language::Anglais);
        QSettings(QSettings::UserScope, QStringLiteral("QtProject")).clear();
    }

    void followTheStartLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<Language>("language");
        for (Language language : kAllLanguages)
            QTest::newRow(qPrintable(LanguageCode(language))) << LanguageCode(language) << language;
    }

    void followTheStartLanguage()
    {
        QFETCH(QString, code);
        QFETCH(Language, language);
        TShellFixture fixture;
        fixture.settings->Set_langue(code);
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        const std::unique_ptr<QFileDialog> picker = Picker(window);
        QCOMPARE(PickerTexts(*picker), Expected(language).picker);
        QCOMPARE(MenuTexts(LoginField(window)), Expected(language).menu);
    }

    // A picker takes the layout the previous one left in Qt's settings,
    // which may have been laid out for English.
    void pickerCutsNoText_data() { followTheStartLanguage_data(); }

    void pickerCutsNoText()
    {
        QFETCH(Language, language);
        QWidget owner;
        FollowQtTexts(Language::Anglais);
        MakeFolderDialog(owner, kTitle, QDir::tempPath())->show();
        FollowQtTexts(language);
        const std::unique_ptr<QFileDialog> picker = MakeFolderDialog(owner, kTitle, QDir::tempPath());
        picker->show();
        QCOMPARE(CutTexts(*picker).join(u", "), QString());
    }

    // The picker is modal: the next one opened speaks the new language.
    void followASwitch()
    {
        TShellFixture fixture;
        fixture.settings->Set_langue(QStringLiteral("FRA"));
        TFormSFTP window(fixture.Environment(), {QStringLiteral("explorer")});
        QCOMPARE(PickerTexts(*Picker(window)), Expected(Language::Francais).picker);
        for (Language language :
             {Language::Allemand, Language::Anglais, Language::Espagnol, Language::Francais}) {
            window.ChooseLanguage(language);
            QCOMPARE(PickerTexts(*Picker(window)), Expected(language).picker);
            QCOMPARE(MenuTexts(LoginField(window)), Expected(language).menu);
        }
    }

    // A language Qt has no translation for: Qt's English, not the previous language's.
    void withoutTranslationEnglish()
    {
        QLineEdit field;
        FollowQtTexts(Language::Francais);
        QCOMPARE(MenuTexts(field), Expected(Language::Francais).menu);
        const QTemporaryDir noTranslations;
        FollowQtTexts(Language::Allemand, noTranslations.path());
        QCOMPARE(MenuTexts(field), Expected(Language::Anglais).menu);
    }

    // Whatever the system's locale (ctest runs this in several), a folder's
    // date and time show whole, whatever the month. Sizes are empty and
    // types all the same for folders: the picker does not show them.
    void pickerShowsWholeDates()
    {
        QTemporaryDir folder;
        for (int month = 1; month <= 12; ++month) {
            const QString path = folder.filePath(QStringLiteral("dossier %1").arg(month));
            QVERIFY(QDir().mkdir(path));
            QVERIFY(SetModified(path, QDateTime(QDate(2024, month, 28), QTime(22, 58, 58))));
        }
        QWidget owner;
        const std::unique_ptr<QFileDialog> picker = MakeFolderDialog(owner, kTitle, folder.path());
        picker->show();
        QTreeView &details = *picker->findChild<QTreeView *>();
        const QModelIndex shown = details.rootIndex();
        QTRY_COMPARE(details.model()->rowCount(shown), 12);
        for (int row = 0; row < 12; ++row)
            QTRY_VERIFY(details.model()->index(row, kDateColumn, shown).data().toString().contains(u"28"));
        const int needed = static_cast<QAbstractItemView &>(details).sizeHintForColumn(kDateColumn);
        QCOMPARE_GE(details.header()->sectionSize(kDateColumn), needed);
        QCOMPARE(ShownCaptions(details), QStringList({"Name", "Date Modified"}));
    }
};

QTEST_MAIN(QtTextsTest)
#include "qt_texts_test.moc"
