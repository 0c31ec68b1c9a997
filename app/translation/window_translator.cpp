/*
 * Maps a window's named controls, leaving out those inside dialogs it owns, by lower-case name.
 * For each table, last to first, it then writes each non-empty text into the control its key
 * names. Captions, hints and fonts go by the control's own name, while other strings and column
 * captions have their key parsed first. A later-applied table overwrites, so the first table wins
 * on a shared key.
 */
#include "translation/window_translator.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QRegularExpression>
#include <QWidget>

#include <ranges>

namespace talvo {

namespace {

// A dialog the window owns is a window of its own with its own table: its
// controls are not the window's, even where they carry the same names.
bool InOwnedDialog(const QObject &object, const QWidget &window)
{
    // Walks up from the object itself and stops at the window. A dialog between them claims the
    // control, but the window itself is never counted, even when it is a dialog.
    for (const QObject *owner = &object; owner && owner != &window; owner = owner->parent())
        if (qobject_cast<const QDialog *>(owner))
            return true;
    return false;
}

// The window and its named controls by their names in lower case: keys are
// compared without regard to letter case.
class TNamedControls {
public:
    explicit TNamedControls(QWidget &window)
    {
        // findChildren searches the whole tree; names differing only by case collide, and the
        // later child found replaces the earlier one.
        for (QObject *child : window.findChildren<QObject *>())
            if (!child->objectName().isEmpty() && !InOwnedDialog(*child, window))
                byName_.insert(child->objectName().toLower(), child);
        // Inserted last, so the window's class-name key wins over any child with the same name.
        byName_.insert(WindowKey(window).toLower(), &window);
    }

    QObject *Find(const QString &name) const { return byName_.value(name.toLower()); }

private:
    QHash<QString, QObject *> byName_;
};

void SetCaption(QObject &object, const QString &text)
{
    // QMenu and QGroupBox are widgets too, so they are tested before the last case; a plain widget
    // that is not a window is left unchanged.
    if (auto *menu = qobject_cast<QMenu *>(&object))
        menu->setTitle(text);
    else if (auto *action = qobject_cast<QAction *>(&object))
        action->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(&object))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(&object))
        label->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(&object))
        group->setTitle(text);
    else if (auto *widget = qobject_cast<QWidget *>(&object); widget && widget->isWindow())
        widget->setWindowTitle(text);
}

void SetHint(QObject &object, const QString &text)
{
    if (auto *action = qobject_cast<QAction *>(&object))
        action->setToolTip(text);
    else if (auto *widget = qobject_cast<QWidget *>(&object))
        widget->setToolTip(text);
}

void SetFontFace(QObject &object, const QString &face)
{
    auto *widget = qobject_cast<QWidget *>(&object);
    if (!widget)
        return;
    // Copies the current font so its size and style stay; only the family changes.
    QFont font = widget->font();
    font.setFamily(face);
    widget->setFont(font);
}

// "name.property": a property the control really has.
void SetOtherString(const TNamedControls &controls, const QString &key, const QString &text)
{
    const auto dot = key.indexOf(u'.');
    // Rejects keys with no dot, and keys that start with one such as ".text"; "okButton.text"
    // gives object "okButton" and property "text".
    if (dot <= 0)
        return;
    QObject *object = controls.Find(key.left(dot));
    const QByteArray property = key.mid(dot + 1).toUtf8();
    // Only declared properties are set; without this check setProperty would add a dynamic
    // property that nothing reads.
    if (object && object->metaObject()->indexOfProperty(property.constData()) >= 0)
        object->setProperty(property.constData(), text);
}

// "name.Columns[i].Caption": the header of column i of a list.
void SetCollectionItem(const TNamedControls &controls, const QString &key, const QString &text)
{
    // Compiled once. "list.Columns[2].Caption" gives "list" and "2", so the text goes to header
    // section 2; the digits-only group makes toInt safe.
    static const QRegularExpression pattern(QStringLiteral("^([^.]+)\\.Columns\\[(\\d+)\\]\\.Caption$"));
    const auto match = pattern.match(key);
    if (!match.hasMatch())
        return;
    // A list shown in several styles holds its views; they share one model.
    QObject *list = controls.Find(match.captured(1));
    auto *view = qobject_cast<QAbstractItemView *>(list);
    // When the named object is not a view, the first view found among its descendants is used;
    // because the views share one model, one setHeaderData reaches them all.
    if (!view && list)
        view = list->findChild<QAbstractItemView *>();
    if (!view || !view->model())
        return;
    view->model()->setHeaderData(match.captured(2).toInt(), Qt::Horizontal, text);
}

void ApplyNamed(const TNamedControls &controls, const TranslationTable &table, EntryKind kind, Language language,
                void (*apply)(QObject &, const QString &))
{
    for (const QString &key : table.Keys(kind)) {
        const QString text = table.Text(kind, key, language);
        // Empty text leaves the control alone, so a key untranslated in this language keeps
        // whatever text it had.
        if (QObject *control = controls.Find(key); control && !text.isEmpty())
            apply(*control, text);
    }
}

void ApplyKeyed(const TNamedControls &controls, const TranslationTable &table, EntryKind kind, Language language,
                void (*apply)(const TNamedControls &, const QString &, const QString &))
{
    for (const QString &key : table.Keys(kind)) {
        if (const QString text = table.Text(kind, key, language); !text.isEmpty())
            apply(controls, key, text);
    }
}

void ApplyTable(const TNamedControls &controls, const TranslationTable &table, Language language)
{
    // The kinds run in a fixed order within each table: captions, hints, fonts, other strings,
    // then column captions.
    ApplyNamed(controls, table, EntryKind::Captions, language, SetCaption);
    ApplyNamed(controls, table, EntryKind::Hints, language, SetHint);
    ApplyNamed(controls, table, EntryKind::Fonts, language, SetFontFace);
    ApplyKeyed(controls, table, EntryKind::OtherStrings, language, SetOtherString);
    ApplyKeyed(controls, table, EntryKind::Collections, language, SetCollectionItem);
}

} // namespace

QString WindowKey(const QWidget &window)
{
    const QString name = QString::fromLatin1(window.metaObject()->className());
    // "talvo::TMainWindow" gives "TMainWindow"; with no colon, lastIndexOf returns -1 and mid(0)
    // keeps the whole name.
    return name.mid(name.lastIndexOf(u':') + 1);
}

void RetranslateWindow(QWidget &window, const TableList &tables, Language language)
{
    // The first table is applied last, so its texts are the ones that stay.
    const TNamedControls controls(window);
    // Applied in reverse, so a key found in an earlier table is written last and stays.
    for (const TranslationTable *table : tables | std::views::reverse)
        ApplyTable(controls, *table, language);
}

} // namespace talvo
