/*
 * Wraps the journal's XML as a tree of typed nodes. Each node holds the shared document and one
 * element. Its getters read text from child elements or attributes, or hand back new wrappers for
 * named child elements. List types build on TXMLTypedCollection bound to their item element's
 * name, so Get(index) and Add work on items of that name. From the root, JTaches lead to each
 * task's runs and changes, and evenements to the journal-wide events and deletion records.
 */
#pragma once
// The journal shared with the backup program: one XML document a week and
// month ("journal" root), where the backup program records its runs and
// events and the explorer records each run of its delete job. Everything the
// explorer does not write is carried unchanged. Names are spelled as stored,
// misspellings included ("dupplications", "suppresionsJTache", "bylan_nb").
//
// Text getters give empty text when the value cannot be read ("versionwin"
// gives "n/c"); the getters marked "raises" have no fall-back.

#include "config/task_records.h"
#include "xml/node_collection.h"

#include <memory>
#include <stdexcept>

namespace talvo {

// A journal value that cannot be read by a getter without a fall-back.
class EJournalValue : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of every journal node. It turns C-string names into Qt text and decides, through ChildText
// and RequiredChildText, whether an unreadable child falls back or raises.
class TXMLJournalNode : public TXMLTypedNode {
public:
    // The locale defaults to an empty TextLocale; the journal's getters here only read and write
    // text.
    TXMLJournalNode(std::shared_ptr<XmlDocument> document, QDomElement element, TextLocale = {});

protected:
    // whenUnreadable applies only to an unreadable child; "versionwin" passes "n/c".
    QString ChildText(const char *name, const char *whenUnreadable = "") const;
    // For getters with no fall-back: raises EJournalValue naming the child when it holds more than
    // text.
    QString RequiredChildText(const char *name) const;
    void SetChildText(const char *name, const QString &value) const;
    // Gives the attribute's text whatever its read state; there is no fall-back.
    QString AttributeText(const char *name) const;
    void SetAttributeText(const char *name, const QString &value) const;

    // Child needs a (document, element, locale) constructor, as every node and list type in this
    // header has.
    template <class Child> Child ChildNode(const char *name) const
    {
        // The child always gets a default TextLocale, not this node's own.
        return Child(Document(), ChildElement(QString::fromLatin1(name)), TextLocale{});
    }
};

// "evenement": one event of the backup program.
class TXMLEvenementType : public TXMLJournalNode {
public:
    using TXMLJournalNode::TXMLJournalNode;
    // An event's text is an attribute, not a child element.
    QString Get_text() const { return AttributeText("text"); }
    void Set_text(const QString &value) { SetAttributeText("text", value); }
};

// "ligne": "ind" attribute, "text" child element.
class TXMLLigneType : public TXMLJournalNode {
public:
    using TXMLJournalNode::TXMLJournalNode;
    // "ind" comes back as stored text; AddDeletionRecord writes it as the line's index within its
    // partie.
    QString Get_ind() const { return AttributeText("ind"); }
    // Raises EJournalValue when "text" holds more than text.
    QString Get_text() const { return RequiredChildText("text"); }
    void Set_ind(const QString &value) { SetAttributeText("ind", value); }
    // The text goes into a child element, unlike the attribute of a "Bilanligne".
    void Set_text(const QString &value) { SetChildText("text", value); }
};

// "Bilanligne": "ind" and "text" attributes.
class TXMLBilanLigneType : public TXMLJournalNode {
public:
    using TXMLJournalNode::TXMLJournalNode;
    // Both values are attributes here, while a "ligne" keeps its text in a child element.
    QString Get_ind() const { return AttributeText("ind"); }
    QString Get_text() const { return AttributeText("text"); }
    void Set_ind(const QString &value) { SetAttributeText("ind", value); }
    void Set_text(const QString &value) { SetAttributeText("text", value); }
};

// Passes the item element name to TXMLTypedCollection. Each list below fixes that name in its
// constructor, so callers give only the document, the element and the locale.
template <class Item> class TXMLJournalList : public TXMLTypedCollection<Item> {
public:
    TXMLJournalList(std::shared_ptr<XmlDocument> document, QDomElement element, TextLocale locale,
                    const char *itemName)
        : TXMLTypedCollection<Item>(std::move(document), std::move(element), locale,
                                    QString::fromLatin1(itemName))
    {
    }
};

// The "lignes" of a partie, whose items are named "ligne".
class TXMLLignesType : public TXMLJournalList<TXMLLigneType> {
public:
    TXMLLignesType(std::shared_ptr<XmlDocument> document, QDomElement element, TextLocale locale)
        : TXMLJournalList(std::move(document), std::move(element), locale, "ligne")
    {
    }
    TXMLLigneType Get_ligne(int index) const { return Get(index); }
};

// The "bilan" of an execution, whose items are named "Bilanligne" with a capital B.
class TXMLBilanType : public TXMLJournalList<TXMLBilanLigneType> {
public:
    TXMLBilanType(std::shared_ptr<XmlDocument> document, QDomElement element, TextLocale locale)
        : TXMLJournalList(std::move(document), std::move(element), locale, "Bilanligne")
    {
    }
    // The index is passed to the collection's Get as it is.
    TXMLBilanLigneType Get_Bilanligne(int index) const { return Get(index); }
};

// One block of log lines, numbered by its "num" attribute, with the lines under "lignes".
// AddDeletionRecord puts at most kLinesPerPartie lines in each.
class TXMLPartieType : public TXMLJournalNode {
public:
    using TXMLJournalNode::TXMLJournalNode;
    // Raises EJournalValue when "num" is missing, empty or not a number.
    int Get_num() const;
    TXMLLignesType Get_lignes() const { return ChildNode<TXMLLignesType>("lignes"); }
    // Stores the number as decimal text, which Get_num parses back.
    void Set_num(int value) { SetAttributeText("num", QString::number(value)); }
};

// The "details" of an execution or a suppression, holding its "partie" items.
class TXMLDetailsType : public TXMLJournalList<TXMLPartieType> {
public:
    TXMLDetailsType(std::shared_ptr<XmlDocument> document, QDomElement element, TextLocale locale)
        : TXMLJournalList(std::move(document), std::move(element), locale, "partie")
    {
    }
    TXMLPartieType Get_partie(int index) const { return Get(index); }
};

// "execution": one run of the backup program; the explorer only carries it.
class TXMLExecutionType : public TXMLJournalNode {
public:
    using TXMLJournalNode::TXMLJournalNode;
    QString Get_date() const { return AttributeText("date"); }
    QString Get_version() const { return ChildText("version"); }
    // "n/c" is used only when versionwin cannot be read; a readable empty value stays empty.
    QString Get_versionwin() const { return ChildText("versionwin", "n/c"); }
    QString Get_compte() const { return ChildText("compte"); }
    QString Get_serveur() const { return ChildText("serveur"); }
    TXMLDetailsType Get_details() const { return ChildNode<TXMLDetailsType>("details"); }
    TXMLBilanType Get_bilan() const { return ChildNode<TXMLBilanType>("bilan"); }
    // Spelled "bylan" as stored, unlike the "bilan" element that Get_bilan returns.
    QString Get_bylan_nb() const { return ChildText("bylan_nb"); }
    QString Get_InfoReussite() const { return ChildText("InfoReussite"); }
    QString Get_bylan_vol() const { return ChildText("bylan_vol"); }
    QString Get_info() const { return ChildText("info"); }
    QString Get_info1() const { return ChildText("info1"); }
    QString Get_qsec() const { return ChildText("qsec"); }
    QString Get_mailsent() const { return ChildText("mailsent"); }
    QString Get_date_renouv() const { return ChildText("date_renouv"); }
    QString Get_espace_restant() const { return ChildText("espace_restant"); }
    QString Get_proch_sauv() const { return ChildText("proch_sauv"); }
    // The date is an attribute, while every other value of an execution is a child element.
    void Set_date(const QString &value) { SetAttributeText("date", value); }
    void Set_version(const QString &value) { SetChildText("version", value); }
    void Set_versionwin(const QString &value) { SetChildText("versionwin", value); }
    void Set_compte(const QString &value) { SetChildText("compte", value); }
    void Set_serveur(const QString &value) { SetChildText("serveur", value); }
    void Set_bylan_nb(const QString &value) { SetChildText("bylan_nb", value); }
    void Set_InfoReussite(const QString &value) { SetChildText("InfoReussite", value); }
    void Set_bylan_vol(const QString &value) { SetChildText("bylan_vol", value); }
    void Set_info(const QString &value) { SetChildText("info", value); }
    void Set_info1(const QString &value) { SetChildText("info1", value); }
    void Set_qsec(const QString &value) { SetChildText("qsec", value); }
    void Set_mailsent(const QString &value) { SetChildText("mailsent", value); }
    void Set_date_renouv(const QString &value) { SetChildText("date_renouv", value); }
    void Set_espace_restant(const QString &value) { SetChildText("espace_restant", value); }
    void Set_proch_sauv(const QString &value) { SetChildText("proch_sauv", value); }
};

// "suppression": one deletion record.
class TXMLSuppresionType : public TXMLJournalNode {
public:
    using TXMLJournalNode::TXMLJournalNode;
    QString Get_date() const { return AttributeText("date"); }
    QString Get_version() const { return ChildText("version"); }
    // The same "n/c" fall-back as for an execution.
    QString Get_versionwin() const { return ChildText("versionwin", "n/c"); }
    QString Get_compte() const { return ChildText("compte"); }
    QString Get_serveur() const { return ChildText("serveur"); }
    // Holds the parties that AddDeletionRecord fills with the record's log lines.
    TXMLDetailsType Get_details() const { return ChildNode<TXMLDetailsType>("details"); }
    // As in an execution, the date is the one value stored as an attribute.
    void Set_date(const QString &value) { SetAttributeText("date", value); }
    void Set_version(const QString &value) { SetChildText("version", value); }
    void Set_versionwin(const QString &value) { SetChildText("versionwin", value); }
    void Set_compte(const QString &value) { SetChildText("compte", value); }
    void Set_serveur(const QString &value) { SetChildText("serveur", value); }
};

// Lists of "execution": "sauvegardes", "sauvegardesLoc", "restaurations", "nettoyages".
class TXMLExecutionsType : public TXMLJournalList<TXMLExecutionType> {
public:
    TXMLExecutionsType(std::shared_ptr<XmlDocument> document, QDomElement element, TextLocale locale)
        : TXMLJournalList(std::move(document), std::move(element), locale, "execution")
    {
    }
    TXMLExecutionType Get_execution(int index) const { return Get(index); }
};
using IXMLSauvegardesType = TXMLExecutionsType;
using IXMLRestaurationsType = TXMLExecutionsType;

// Lists of "evenement": "modifications", "dupplications", "lancements",
// "fermetures", "suppresionsJTache".
class TXMLEvenementListType : public TXMLJournalList<TXMLEvenementType> {
public:
    TXMLEvenementListType(std::shared_ptr<XmlDocument> document, QDomElement element, TextLocale locale)
        : TXMLJournalList(std::move(document), std::move(element), locale, "evenement")
    {
    }
    TXMLEvenementType Get_evenement(int index) const { return Get(index); }
};

// Lists of "suppression": "suppressions", "restaurationsSFTP",
// "restaurationsLoc", "sauvegardesSFTP".
class TXMLSuppressionsType : public TXMLJournalList<TXMLSuppresionType> {
public:
    TXMLSuppressionsType(std::shared_ptr<XmlDocument> document, QDomElement element, TextLocale locale)
        : TXMLJournalList(std::move(document), std::move(element), locale, "suppression")
    {
    }
    // Gives the suppression at that index in the list.
    TXMLSuppresionType Get_suppression(int index) const { return Get(index); }
};

// One backup task's entry, named by its "nom" attribute. Its runs are in execution lists and its
// changes in event lists.
class TXMLJTacheType : public TXMLJournalNode {
public:
    using TXMLJournalNode::TXMLJournalNode;
    // NewJournalForTasks sets this from the task's own nom.
    QString Get_nom() const { return AttributeText("nom"); }
    // Backup runs of this task; the sauvegardesLoc list below holds the local ones.
    TXMLExecutionsType Get_sauvegardes() const { return ChildNode<TXMLExecutionsType>("sauvegardes"); }
    TXMLExecutionsType Get_sauvegardesLoc() const { return ChildNode<TXMLExecutionsType>("sauvegardesLoc"); }
    TXMLExecutionsType Get_restaurations() const { return ChildNode<TXMLExecutionsType>("restaurations"); }
    TXMLEvenementListType Get_modifications() const
    {
        return ChildNode<TXMLEvenementListType>("modifications");
    }
    TXMLEvenementListType Get_dupplications() const
    {
        return ChildNode<TXMLEvenementListType>("dupplications");
    }
    TXMLExecutionsType Get_nettoyages() const { return ChildNode<TXMLExecutionsType>("nettoyages"); }
    void Set_nom(const QString &value) { SetAttributeText("nom", value); }
};

// "JTaches" under the root, with items named "JTache"; NewJournalForTasks appends one per task.
class TXMLJTachesType : public TXMLJournalList<TXMLJTacheType> {
public:
    TXMLJTachesType(std::shared_ptr<XmlDocument> document, QDomElement element, TextLocale locale)
        : TXMLJournalList(std::move(document), std::move(element), locale, "JTache")
    {
    }
    TXMLJTacheType Get_JTache(int index) const { return Get(index); }
};

// "evenements" under the root. It holds the journal-wide launch, close and task-removal events and
// the four lists of suppression records.
class TXMLEvenementsType : public TXMLJournalNode {
public:
    using TXMLJournalNode::TXMLJournalNode;
    TXMLEvenementListType Get_lancements() const { return ChildNode<TXMLEvenementListType>("lancements"); }
    TXMLEvenementListType Get_fermetures() const { return ChildNode<TXMLEvenementListType>("fermetures"); }
    TXMLEvenementListType Get_suppresionsJTache() const
    {
        return ChildNode<TXMLEvenementListType>("suppresionsJTache");
    }
    // AddDeletionRecord appends each record of the delete job here.
    TXMLSuppressionsType Get_suppressions() const { return ChildNode<TXMLSuppressionsType>("suppressions"); }
    TXMLSuppressionsType Get_restaurationsSFTP() const
    {
        return ChildNode<TXMLSuppressionsType>("restaurationsSFTP");
    }
    TXMLSuppressionsType Get_restaurationsLoc() const
    {
        return ChildNode<TXMLSuppressionsType>("restaurationsLoc");
    }
    TXMLSuppressionsType Get_sauvegardesSFTP() const
    {
        return ChildNode<TXMLSuppressionsType>("sauvegardesSFTP");
    }
};

// The root node. Every node reached from it is built from the same document pointer, so a change
// made through any of them is written by SaveTo.
class TXMLJournalType : public TXMLJournalNode {
public:
    // Takes the document's root element as its own element.
    explicit TXMLJournalType(std::shared_ptr<XmlDocument> document);

    // Task entries in the order they were added.
    TXMLJTachesType Get_JTaches() const { return ChildNode<TXMLJTachesType>("JTaches"); }
    TXMLEvenementsType Get_evenements() const { return ChildNode<TXMLEvenementsType>("evenements"); }

    // Raises EFileWrite.
    void SaveTo(const QString &path) const;
};

using IXMLJournalType = std::shared_ptr<TXMLJournalType>;

// Raises EXmlDocument for a missing or malformed file or a root other than "journal".
IXMLJournalType LoadJournal(const QString &path);
// Starts with only the "journal" root element; nothing reaches disk until SaveTo.
IXMLJournalType NewJournal();
// A new journal with one "JTache" per backup task, named as the task, in order.
IXMLJournalType NewJournalForTasks(const TXMLTachesType &tasks);

} // namespace talvo
