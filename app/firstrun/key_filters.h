#pragma once
// Fields that take only some characters: a typed character outside the
// field's set is dropped. Backspace is always taken; keys that type nothing
// (arrows, Tab, shortcuts) are not looked at.

#include <QChar>
#include <QObject>

#include <functional>
#include <optional>

class QKeyEvent;
class QLineEdit;

namespace talvo {

enum class TKeySet {
    LettersAndDigits,         // "0" to "9", "A" to "Z", "a" to "z"
    LettersDigitsAndSpace,    // the same and the space
    LoginCharacters,          // "@" and "/" to ":" (the digits with their two neighbours)
};

bool KeyAccepted(TKeySet set, QChar typed);

// The character a key press types, backspace included; none for other keys.
std::optional<QChar> TypedCharacter(const QKeyEvent &event);

class TKeyFilter : public QObject {
public:
    // Runs before a typed character is looked at; false drops it.
    using TMayType = std::function<bool()>;

    TKeyFilter(QLineEdit &field, TKeySet set, TMayType mayType = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TKeySet set_;
    TMayType mayType_;
};

} // namespace talvo
