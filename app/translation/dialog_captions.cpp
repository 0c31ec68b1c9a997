/*
 * Builds message boxes whose title and button texts come from the main table's dialog captions in
 * the language asked. The kind of message picks an English key and an icon, and each standard
 * button's English name is looked up the same way; a button keeps Qt's own text when its lookup
 * gives nothing. Once the texts are set, an invisible spacer widens the box so that the title bar
 * can show the whole caption.
 */
#include "translation/dialog_captions.h"

#include "catalogue/catalogue_tables.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QStyle>

#include <memory>
#include <utility>

namespace talvo {

namespace {

struct KindLook {
    QString title;
    QMessageBox::Icon icon;
};

KindLook LookOf(TMessageKind kind)
{
    switch (kind) {
    case TMessageKind::Error: return {QStringLiteral("Error"), QMessageBox::Critical};
    case TMessageKind::Warning: return {QStringLiteral("Warning"), QMessageBox::Warning};
    case TMessageKind::Information: return {QStringLiteral("Information"), QMessageBox::Information};
    case TMessageKind::Confirm: return {QStringLiteral("Confirm"), QMessageBox::Question};
    }
    // Reached only by a value outside the four kinds: empty title and a value-initialised icon,
    // which is QMessageBox::NoIcon.
    return {};
}

QString DialogCaption(const QString &name, Language language)
{
    // The English name is the key of the DlgsCaptions entry.
    return MainTable().Text(EntryKind::DlgsCaptions, name, language);
}

// A window manager shortens a caption wider than its box ("Inf...ion"): a box
// with a short text is made as wide as its caption in the bold face of title
// bars, with room for the frame's icon and buttons.
void LeaveRoomForTheCaption(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    QFont bold = box.font();
    bold.setBold(true);
    constexpr int kFrameItems = 6; // the icon, three buttons and the margins between
    // Example: a caption 90 px wide in bold with a 20 px title bar gives 90 + 6 × 20 = 210 px.
    const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) +
                      kFrameItems * box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // A new last row spanning every column, zero high, so it raises only the minimum width; the
    // grid owns the spacer.
    grid->addItem(new QSpacerItem(width, 0), grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

QString DialogCaptionName(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return QStringLiteral("OK");
    case QMessageBox::Cancel: return QStringLiteral("Cancel");
    case QMessageBox::Yes: return QStringLiteral("Yes");
    case QMessageBox::YesToAll: return QStringLiteral("Yes To All");
    case QMessageBox::No: return QStringLiteral("No");
    case QMessageBox::NoToAll: return QStringLiteral("No To All");
    case QMessageBox::Abort: return QStringLiteral("Abort");
    case QMessageBox::Retry: return QStringLiteral("Retry");
    case QMessageBox::Ignore: return QStringLiteral("Ignore");
    case QMessageBox::Help: return QStringLiteral("Help");
    // Any other button gets an empty name and keeps its text unless a caption is found under that
    // name.
    default: return {};
    }
}

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget *parent, TMessageKind kind, const QString &text,
                                            QMessageBox::StandardButtons buttons, Language language)
{
    const KindLook look = LookOf(kind);
    auto box = std::make_unique<QMessageBox>(look.icon, DialogCaption(look.title, language), text, buttons, parent);
    for (QAbstractButton *button : box->buttons()) {
        const QString name = DialogCaptionName(box->standardButton(button));
        // An empty caption means no translation, so Qt's default text stays.
        if (const QString caption = DialogCaption(name, language); !caption.isEmpty())
            button->setText(caption);
    }
    // Called last, so the width is measured on the translated title.
    LeaveRoomForTheCaption(*box);
    return box;
}

} // namespace talvo
