#pragma once
// Passwords in the documents. A sealed element pair stores the value twice:
// X sealed under RIPEMD-128 and X + "256" sealed under RIPEMD-256; writers
// write both, readers take X + "256" when it has text and X otherwise.
// Where unsealed text is accepted, a text that is not a sealed string reads
// unchanged (a password stored in plain text by an older writer).

#include "bindings/settings_context.h"
#include "xml/typed_node.h"

#include <optional>

namespace talvo {

enum class UnsealedText { Refused, Accepted };

struct SealedPairElement {
    const char *name;
    UnsealedText unsealed;
};
// One element sealed under RIPEMD-256.
struct SealedElement {
    const char *name;
};

class TXMLSealedNode : public TXMLTypedNode {
public:
    TXMLSealedNode(std::shared_ptr<XmlDocument> document, QDomElement element,
                   std::shared_ptr<const SettingsContext> context);

    // How this document stores the server and reads it back.
    const ServerNaming &ServerNames() const { return context_->serverNaming; }

    // Writes the pair again with its own value, both forms. False, leaving
    // the pair as it was, when its stored text cannot be opened (no usable
    // settings key, damaged text), opens scrambled or its value cannot be
    // sealed: a stored password is never replaced by a value that is not its own.
    bool Reseal(const SealedPairElement &pair) const;
    // Whether the pair's sealed text opens to text no one could have typed
    // (CouldHaveBeenTyped): the settings key is not the one that sealed it.
    // False for plain text and for text that does not open; never raises.
    bool OpensScrambled(const SealedPairElement &pair) const;

protected:
    // Raises when an element holds more than text or a sealed text is not
    // hexadecimal; each getter decides its fall-back.
    QString ReadSealed(const SealedPairElement &pair) const;
    // The same, nothing when the text it takes does not open.
    std::optional<QString> TryReadSealed(const SealedPairElement &pair) const;
    // Never raises: empty when the text does not open.
    QString ReadSealed(const SealedElement &element) const;
    // Raise ESealRefused, writing nothing, when the value cannot be sealed.
    void WriteSealed(const SealedPairElement &pair, const QString &value) const;
    void WriteSealed(const SealedElement &element, const QString &value) const;

    const SettingsContext &Context() const { return *context_; }
    const std::shared_ptr<const SettingsContext> &SharedContext() const { return context_; }

private:
    // The text a pair's readers take, and the key hash it is opened under:
    // none for plain text, read unchanged. Raises as ReadSealed.
    struct TakenText {
        QString text;
        std::optional<TKeyHash> keyHash;
    };
    TakenText TakeText(const SealedPairElement &pair) const;
    std::optional<QString> ReadTaken(const TakenText &taken) const;

    std::shared_ptr<const SettingsContext> context_;
};

} // namespace talvo
