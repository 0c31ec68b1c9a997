/*
 * Reads and writes passwords kept in the settings document, sealed under the settings key held by
 * the shared SettingsContext. For a pair, TakeText picks which stored text to use and the key hash
 * to open it under, or none for plain text, and ReadTaken opens it. ReadSealed, TryReadSealed,
 * OpensScrambled and Reseal all go through those two steps. Reseal reads the pair's own value and
 * writes it back through WriteSealed, which seals it under both key hashes.
 */
#include "bindings/sealed_node.h"

#include "cipher/cipher_errors.h"
#include "secrets/sealed_text.h"
#include "secrets/typed_text.h"

namespace talvo {
namespace {

class EUnreadableElement : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Returns the element's text, or raises EUnreadableElement when the reader marked it Unreadable;
// the reference is only valid while the XmlText passed in lives.
const QString &RequireText(const XmlText &text)
{
    if (text.state == XmlText::State::Unreadable) {
        throw EUnreadableElement("The element holds more than text");
    }
    return text.text;
}

// A text that is not even hexadecimal is a plain password as well.
bool LooksUnsealed(const QString &text)
{
    // When IsSealedText raises EStringFormat, the text is not hexadecimal, so it is treated as
    // unsealed and returned as plain text instead of failing the read.
    try {
        return !IsSealedText(text);
    } catch (const EStringFormat &) {
        return true;
    }
}

} // namespace

TXMLSealedNode::TXMLSealedNode(std::shared_ptr<XmlDocument> document, QDomElement element,
                               std::shared_ptr<const SettingsContext> context)
    : TXMLTypedNode(std::move(document), std::move(element), context->locale), context_(std::move(context))
{
}

QString TXMLSealedNode::ReadSealed(const SealedPairElement &pair) const
{
    return TryReadSealed(pair).value_or(QString());
}

std::optional<QString> TXMLSealedNode::TryReadSealed(const SealedPairElement &pair) const
{
    return ReadTaken(TakeText(pair));
}

TXMLSealedNode::TakenText TXMLSealedNode::TakeText(const SealedPairElement &pair) const
{
    const QString name = QString::fromLatin1(pair.name);
    // texts[0] is the "256" element and texts[1] the bare name, in the order asked for; for name X
    // they are X256 and X.
    const QList<XmlText> texts = ReadChildTexts({name + QStringLiteral("256"), name});
    const QString &strong = RequireText(texts[0]);
    // The RIPEMD-256 copy wins whenever it has text. The plain element is only read, and can only
    // raise as unreadable, when that copy is empty.
    if (!strong.isEmpty()) {
        return {strong, TKeyHash::RipeMD256};
    }
    const QString &plain = RequireText(texts[1]);
    // Text passes unopened only if the pair accepts unsealed text, the text is non-empty and it is
    // not a sealed string. Otherwise, even when empty, it is returned to be opened under
    // RipeMD128.
    if (pair.unsealed == UnsealedText::Accepted && !plain.isEmpty() && LooksUnsealed(plain)) {
        return {plain, std::nullopt};
    }
    return {plain, TKeyHash::RipeMD128};
}

std::optional<QString> TXMLSealedNode::ReadTaken(const TakenText &taken) const
{
    // With no key hash the text is plain, so it is returned without using the key.
    if (!taken.keyHash) {
        return taken.text;
    }
    return TryOpenStoredText(taken.text, context_->key, *taken.keyHash);
}

QString TXMLSealedNode::ReadSealed(const SealedElement &element) const
{
    const XmlText text = ReadChildText(QString::fromLatin1(element.name));
    // When HasValue is false nothing is opened and the result is empty.
    if (!text.HasValue()) {
        return {};
    }
    // A single element takes plain or non-hexadecimal text as it is, with no UnsealedText setting
    // to refuse it.
    if (LooksUnsealed(text.text)) {
        return text.text;
    }
    try {
        return OpenStoredText(text.text, context_->key, TKeyHash::RipeMD256);
    } catch (const std::exception &) {
        return {};
    }
}

bool TXMLSealedNode::OpensScrambled(const SealedPairElement &pair) const
{
    try {
        const TakenText taken = TakeText(pair);
        // Plain text is never opened with the key, so it cannot open scrambled.
        if (!taken.keyHash) {
            return false;
        }
        const std::optional<QString> value = ReadTaken(taken);
        // A value that opens but could not have been typed points to a different sealing key; a
        // text that does not open gives nullopt and counts as false.
        return value && !CouldHaveBeenTyped(*value);
    } catch (const std::exception &) {
        return false;
    }
}

bool TXMLSealedNode::Reseal(const SealedPairElement &pair) const
{
    // Refusing scrambled values keeps a wrong-key decode from being sealed again and stored as if
    // it were the password.
    if (OpensScrambled(pair)) {
        return false;
    }
    std::optional<QString> value;
    try {
        value = TryReadSealed(pair);
    } catch (const std::exception &) {
        return false;
    }
    // Nothing is written when the text does not open, so the pair keeps its stored form.
    if (!value) {
        return false;
    }
    try {
        WriteSealed(pair, *value);
        return true;
    } catch (const ESealRefused &) {
        return false;
    }
}

void TXMLSealedNode::WriteSealed(const SealedPairElement &pair, const QString &value) const
{
    const QString name = QString::fromLatin1(pair.name);
    // Both forms are sealed before anything is written, so an ESealRefused from either leaves the
    // document unchanged. The 128 form goes under the bare name and the 256 form under name +
    // "256".
    const QString sealed128 = SealStoredText(value, context_->key, TKeyHash::RipeMD128);
    const QString sealed256 = SealStoredText(value, context_->key, TKeyHash::RipeMD256);
    WriteChildTexts({{name, sealed128}, {name + QStringLiteral("256"), sealed256}});
}

void TXMLSealedNode::WriteSealed(const SealedElement &element, const QString &value) const
{
    WriteChildText(QString::fromLatin1(element.name),
                   SealStoredText(value, context_->key, TKeyHash::RipeMD256));
}

} // namespace talvo
