/*
 * Implements the journal nodes' name helpers and the fall-back or error rule of each text getter.
 * It also provides the three ways to get a journal: load one, start an empty one, or start one
 * with a JTache per backup task. All nodes made from a journal are built from the same XmlDocument
 * pointer that SaveTo writes.
 */
#include "journal/journal_document.h"

#include "xml/xml_values.h"

namespace talvo {
namespace {

// The root name is required by LoadJournal and written by NewJournal.
const QString kRootName = QStringLiteral("journal");

QString Name(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

TXMLJournalNode::TXMLJournalNode(std::shared_ptr<XmlDocument> document, QDomElement element,
                                 TextLocale locale)
    : TXMLTypedNode(std::move(document), std::move(element), locale)
{
}

QString TXMLJournalNode::ChildText(const char *name, const char *whenUnreadable) const
{
    const XmlText text = ReadChildText(Name(name));
    // Only an unreadable child takes the fall-back; any other state gives the text as read.
    return text.state == XmlText::State::Unreadable ? Name(whenUnreadable) : text.text;
}

QString TXMLJournalNode::RequiredChildText(const char *name) const
{
    const XmlText text = ReadChildText(Name(name));
    if (text.state == XmlText::State::Unreadable) {
        // The message names the child so that the caller can report which value was wrong.
        throw EJournalValue(QStringLiteral("\"%1\" holds more than text").arg(Name(name)).toStdString());
    }
    return text.text;
}

void TXMLJournalNode::SetChildText(const char *name, const QString &value) const
{
    WriteChildText(Name(name), value);
}

QString TXMLJournalNode::AttributeText(const char *name) const
{
    // Attributes have no fall-back; the text is returned whatever state the read reports.
    return ReadAttributeText(Name(name)).text;
}

void TXMLJournalNode::SetAttributeText(const char *name, const QString &value) const
{
    WriteAttributeText(Name(name), value);
}

int TXMLPartieType::Get_num() const
{
    const auto number = ParseXmlInt(AttributeText("num"));
    // A missing, empty or non-numeric "num" all come back from ParseXmlInt as no value and end up
    // here.
    if (!number) {
        throw EJournalValue("The \"num\" of a \"partie\" is not a number");
    }
    return *number;
}

TXMLJournalType::TXMLJournalType(std::shared_ptr<XmlDocument> document)
    : TXMLJournalNode(document, document->Root())
{
}

void TXMLJournalType::SaveTo(const QString &path) const
{
    // The journal is written with the user's usual permissions, not owner-only.
    Document()->SaveTo(path, FileSecrecy::Shared);
}

IXMLJournalType LoadJournal(const QString &path)
{
    // The file must have "journal" as its root.
    return std::make_shared<TXMLJournalType>(XmlDocument::Load(path, kRootName));
}

IXMLJournalType NewJournal()
{
    return std::make_shared<TXMLJournalType>(XmlDocument::Create(kRootName));
}

IXMLJournalType NewJournalForTasks(const TXMLTachesType &tasks)
{
    IXMLJournalType journal = NewJournal();
    const int count = tasks.Count();
    // Count is read once. Each task adds one JTache, in task order, named from the task's nom.
    for (int index = 0; index < count; ++index) {
        journal->Get_JTaches().Add().Set_nom(tasks.Get_tache(index).Get_nom());
    }
    return journal;
}

} // namespace talvo
