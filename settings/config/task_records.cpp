/*
 * Implements the out-of-line readers of the task records: the day and text items that fall back on
 * a fixed value, the child-list accessors and the clamped date read. Each accessor builds a fresh
 * wrapper over the named child element and passes on the shared document and the text locale. The
 * wrappers are therefore light values that all work on one document.
 */
#include "config/task_records.h"

#include "xml/xml_values.h"

#include <stdexcept>

namespace talvo {

int TXMLDayListType::Day(int index) const
{
    try {
        const XmlText text = ItemText(index);
        // Any unreadable item falls back to 1. Text "abc" fails ParseXmlInt and gives 1; an item
        // without text gives 1 without being parsed.
        return text.HasValue() ? ParseXmlInt(text.text).value_or(1) : 1;
    } catch (const std::out_of_range &) {
        return 1;
    }
}

TXMLTextListType::TXMLTextListType(std::shared_ptr<XmlDocument> document, QDomElement element,
                                   TextLocale locale, QString itemName, QString missing)
    : TXMLNodeCollection(std::move(document), std::move(element), locale, std::move(itemName)),
      missing_(std::move(missing))
{
}

QString TXMLTextListType::Text(int index) const
{
    try {
        // Only an index outside the list gives missing_; an item that is present but has empty
        // text returns that empty text.
        return ItemText(index).text;
    } catch (const std::out_of_range &) {
        return missing_;
    }
}

TXMLWeekdayType TXMLPlanificationType::Get_weekday() const
{
    return TXMLWeekdayType(Document(), ChildElement(QStringLiteral("weekday")), Locale());
}

TXMLMonthdayType TXMLPlanificationType::Get_monthday() const
{
    return TXMLMonthdayType(Document(), ChildElement(QStringLiteral("monthday")), Locale());
}

TDateTime TXMLTacheType::ReadClamped(const DateElement &element) const
{
    const TDateTime value = Read(element);
    const TDateTime now = NowLocal();
    // now - 1 puts a future date strictly before now; a date equal to now is returned unchanged.
    return value > now ? now - 1 : value;
}

TXMLPlanificationType TXMLTacheType::Get_planification() const
{
    return TXMLPlanificationType(Document(), ChildElement(QStringLiteral("planification")), Locale());
}

TXMLFichiersType TXMLTacheType::Get_fichiers() const
{
    return TXMLFichiersType(Document(), ChildElement(QStringLiteral("fichiers")), Locale());
}

TXMLFiltreType TXMLTacheType::Get_filtre() const
{
    return TXMLFiltreType(Document(), ChildElement(QStringLiteral("filtre")), Locale());
}

TXMLRepertoiresType TXMLTacheType::Get_repertoires() const
{
    return TXMLRepertoiresType(Document(), ChildElement(QStringLiteral("repertoires")), Locale());
}

TXMLRepertoiresType TXMLTacheType::Get_repExclus() const
{
    return TXMLRepertoiresType(Document(), ChildElement(QStringLiteral("repExclus")), Locale());
}

} // namespace talvo
