/*
 * A key press reaches the filter before the field. TypedCharacter turns the event into a
 * character, the optional mayType callback may veto it, and KeyAccepted decides by the field's
 * set. When eventFilter returns true, the key is swallowed.
 */
#include "firstrun/key_filters.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace talvo {
namespace {

constexpr char16_t kBackspace = u'\b';

bool AsciiLetterOrDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

bool KeyAccepted(TKeySet set, QChar typed)
{
    const char16_t c = typed.unicode();
    if (c == kBackspace)
        return true;
    switch (set) {
    case TKeySet::LettersAndDigits:
        return AsciiLetterOrDigit(c);
    case TKeySet::LettersDigitsAndSpace:
        return AsciiLetterOrDigit(c) || c == u' ';
    case TKeySet::LoginCharacters:
        // '/', the ten digits and ':' are contiguous in the character table, so one range covers
        // all twelve.
        return c == u'@' || (c >= u'/' && c <= u':');
    }
    return false;
}

std::optional<QChar> TypedCharacter(const QKeyEvent &event)
{
    if (event.key() == Qt::Key_Backspace)
        return QChar(kBackspace);
    const QString text = event.text();
    if (text.isEmpty() || !text.front().isPrint())
        return std::nullopt;
    return text.front();
}

TKeyFilter::TKeyFilter(QLineEdit &field, TKeySet set, TMayType mayType)
    : QObject(&field), set_(set), mayType_(std::move(mayType))
{
    field.installEventFilter(this);
}

bool TKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    // Keys that type nothing return false here and reach the field untouched.
    const auto typed = TypedCharacter(static_cast<const QKeyEvent &>(*event));
    if (!typed)
        return false;
    // A veto swallows the key before the set is checked, backspace included.
    if (mayType_ && !mayType_())
        return true;
    return !KeyAccepted(set_, *typed);
}

} // namespace talvo
