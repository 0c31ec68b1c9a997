/*
 * Wraps the task elements of "config.cfg" as typed classes over the shared XML document. Each
 * getter and setter hands a descriptor from task_elements to the Read and Write of TXMLTypedNode.
 * Each list class names its item element for TXMLNodeCollection or TXMLTypedCollection. A task
 * reaches its planification, files, filter and folder lists through Get_ calls that return new
 * wrappers, and those lists are edited through their own Add and Insert. Readers fall back on
 * fixed values: day items on 1, text items past the end on a per-list text. Three run dates are
 * clamped to before now.
 */
#pragma once
// The backup tasks under "taches" in "config.cfg". The explorer only reads
// each task's name; the other values belong to the backup program and are
// bound here so that they can be read and written by the same rules.

#include "config/task_elements.h"
#include "xml/node_collection.h"

namespace talvo {

// One "repertoire" item: the folder named by the dossier attribute, plus two flags bound with the
// defaults false for sousrepertoires and true for sousfichiers.
class TXMLRepertoireType : public TXMLTypedNode {
public:
    using TXMLTypedNode::TXMLTypedNode;

    QString Get_dossier() const { return Read(task_elements::dossier); }
    bool Get_sousrepertoires() const { return Read(task_elements::sousrepertoires); }
    bool Get_sousfichiers() const { return Read(task_elements::sousfichiers); }
    void Set_dossier(const QString &value) { Write(task_elements::dossier, value); }
    void Set_sousrepertoires(bool value) { Write(task_elements::sousrepertoires, value); }
    void Set_sousfichiers(bool value) { Write(task_elements::sousfichiers, value); }
};

// "repertoires" and "repExclus".
class TXMLRepertoiresType : public TXMLTypedCollection<TXMLRepertoireType> {
public:
    // One class serves both folder lists; only the element passed in differs, and the item name
    // stays "repertoire".
    TXMLRepertoiresType(std::shared_ptr<XmlDocument> document, QDomElement element, TextLocale locale)
        : TXMLTypedCollection(std::move(document), std::move(element), locale, QStringLiteral("repertoire"))
    {
    }
    // Forwards to the typed collection's Get, so an index outside the list behaves as Get does.
    TXMLRepertoireType Get_repertoire(int index) const { return Get(index); }
};

// Lists of day numbers ("wday", "mday"); an item reads as 1 when it is
// missing, empty or unreadable.
class TXMLDayListType : public TXMLNodeCollection {
public:
    using TXMLNodeCollection::TXMLNodeCollection;

protected:
    int Day(int index) const;
    // Writes the number in decimal through QString::number, the form Day parses back: AddDay(7)
    // stores "7".
    QDomElement AddDay(int value) const { return AddItemText(QString::number(value)); }
    // Places the new item at index among the existing ones, through InsertItemText.
    QDomElement InsertDay(int index, int value) const
    {
        return InsertItemText(index, QString::number(value));
    }
};

// Exposes the protected Day helpers of the base under the names of the "wday" items.
class TXMLWeekdayType : public TXMLDayListType {
public:
    TXMLWeekdayType(std::shared_ptr<XmlDocument> document, QDomElement element, TextLocale locale)
        : TXMLDayListType(std::move(document), std::move(element), locale, QStringLiteral("wday"))
    {
    }
    int Get_wday(int index) const { return Day(index); }
    QDomElement Add(int value) const { return AddDay(value); }
    QDomElement Insert(int index, int value) const { return InsertDay(index, value); }
};

// Same as TXMLWeekdayType, but over "mday" items, with the same fallback to 1.
class TXMLMonthdayType : public TXMLDayListType {
public:
    TXMLMonthdayType(std::shared_ptr<XmlDocument> document, QDomElement element, TextLocale locale)
        : TXMLDayListType(std::move(document), std::move(element), locale, QStringLiteral("mday"))
    {
    }
    int Get_mday(int index) const { return Day(index); }
    QDomElement Add(int value) const { return AddDay(value); }
    QDomElement Insert(int index, int value) const { return InsertDay(index, value); }
};

// The schedule of a task: typedate and heure, plus the weekday and monthday lists reached through
// the out-of-line Get_weekday and Get_monthday.
class TXMLPlanificationType : public TXMLTypedNode {
public:
    using TXMLTypedNode::TXMLTypedNode;

    int Get_typedate() const { return Read(task_elements::typedate); }
    // heure is returned as stored; unlike the task's run dates, it is not clamped to before now.
    TDateTime Get_heure() const { return Read(task_elements::heure); }
    TXMLWeekdayType Get_weekday() const;
    TXMLMonthdayType Get_monthday() const;
    void Set_typedate(int value) { Write(task_elements::typedate, value); }
    void Set_heure(TDateTime value) { Write(task_elements::heure, value); }
};

// Lists of texts: an index outside the list reads as `missing`.
class TXMLTextListType : public TXMLNodeCollection {
public:
    // missing is kept in missing_, and Text returns it for any index outside the list.
    TXMLTextListType(std::shared_ptr<XmlDocument> document, QDomElement element, TextLocale locale,
                     QString itemName, QString missing);

    // The writers are public on the base, while reading goes through each subclass's own getter
    // over the protected Text.
    QDomElement Add(const QString &text) const { return AddItemText(text); }
    QDomElement Insert(int index, const QString &text) const { return InsertItemText(index, text); }

protected:
    QString Text(int index) const;

private:
    QString missing_;
};

// The "fichier" items. missing is default-constructed here, so an index outside the list reads as
// an empty string.
class TXMLFichiersType : public TXMLTextListType {
public:
    TXMLFichiersType(std::shared_ptr<XmlDocument> document, QDomElement element, TextLocale locale)
        : TXMLTextListType(std::move(document), std::move(element), locale, QStringLiteral("fichier"), {})
    {
    }
    QString Get_fichier(int index) const { return Text(index); }
};

// The "type" items. include is read and written on the filtre element through the same Read and
// Write as the task values, and an index outside the list reads as ".lpy".
class TXMLFiltreType : public TXMLTextListType {
public:
    TXMLFiltreType(std::shared_ptr<XmlDocument> document, QDomElement element, TextLocale locale)
        : TXMLTextListType(std::move(document), std::move(element), locale, QStringLiteral("type"),
                           QStringLiteral(".lpy"))
    {
    }
    bool Get_include() const { return Read(task_elements::include); }
    void Set_include(bool value) { Write(task_elements::include, value); }
    QString Get_type(int index) const { return Text(index); }
};

// One task: a getter and a setter for every scalar value in task_elements outside the
// planification, repertoire and filtre groups, plus accessors for its five child elements.
class TXMLTacheType : public TXMLTypedNode {
public:
    using TXMLTypedNode::TXMLTypedNode;

    QString Get_nom() const { return Read(task_elements::nom); }
    bool Get_backuponstartup() const { return Read(task_elements::backuponstartup); }
    bool Get_modebloc() const { return Read(task_elements::modebloc); }
    bool Get_nettoyer() const { return Read(task_elements::nettoyer); }
    bool Get_bitarchive() const { return Read(task_elements::bitarchive); }
    int Get_NbBitBackup() const { return Read(task_elements::NbBitBackup); }
    int Get_CurrentBitBackup() const { return Read(task_elements::CurrentBitBackup); }
    int Get_JSemSavNormale() const { return Read(task_elements::JSemSavNormale); }
    bool Get_EteindreALaFin() const { return Read(task_elements::EteindreALaFin); }
    bool Get_Ancienne() const { return Read(task_elements::Ancienne); }
    bool Get_RunInTime() const { return Read(task_elements::RunInTime); }
    bool Get_LocalBackup() const { return Read(task_elements::LocalBackup); }
    bool Get_cryptLocalBackup() const { return Read(task_elements::cryptLocalBackup); }
    QString Get_LocDir() const { return Read(task_elements::LocDir); }
    bool Get_AppliBefore() const { return Read(task_elements::AppliBefore); }
    QString Get_AppliBeforeCmd() const { return Read(task_elements::AppliBeforeCmd); }
    int Get_AppliBeforeWait() const { return Read(task_elements::AppliBeforeWait); }
    bool Get_AppliAfter() const { return Read(task_elements::AppliAfter); }
    QString Get_AppliAfterCmd() const { return Read(task_elements::AppliAfterCmd); }
    int Get_nversions() const { return Read(task_elements::nversions); }
    int Get_NbFichTotal() const { return Read(task_elements::NbFichTotal); }
    int Get_NbFichAnal() const { return Read(task_elements::NbFichAnal); }
    int Get_NbFichASauv() const { return Read(task_elements::NbFichASauv); }
    int Get_NbFichSauv() const { return Read(task_elements::NbFichSauv); }
    qint64 Get_TFichTotal() const { return Read(task_elements::TFichTotal); }
    qint64 Get_TFichAnal() const { return Read(task_elements::TFichAnal); }
    qint64 Get_TFichASauv() const { return Read(task_elements::TFichASauv); }
    qint64 Get_TFichSauv() const { return Read(task_elements::TFichSauv); }
    double Get_duree() const { return Read(task_elements::duree); }
    QString Get_motif() const { return Read(task_elements::motif); }
    int Get_SeuilDAge() const { return Read(task_elements::SeuilDAge); }
    int Get_etat() const { return Read(task_elements::etat); }
    // The three run dates go through ReadClamped. A stored value two days ahead of now reads as
    // exactly one day before now, while a value one hour in the past is returned unchanged.
    TDateTime Get_derniereexecution() const { return ReadClamped(task_elements::derniereexecution); }
    TDateTime Get_dernieresynchro() const { return ReadClamped(task_elements::dernieresynchro); }
    TDateTime Get_derniereexecutionsuccess() const
    {
        return ReadClamped(task_elements::derniereexecutionsuccess);
    }
    // heurestop is returned as stored, whether or not it lies in the future.
    TDateTime Get_heurestop() const { return Read(task_elements::heurestop); }
    bool Get_HeureStopAsk() const { return Read(task_elements::HeureStopAsk); }
    int Get_reussite() const { return Read(task_elements::reussite); }
    // Each child accessor returns a new wrapper on the same document; changes made through it go
    // into the element that ChildElement returns.
    TXMLPlanificationType Get_planification() const;
    TXMLFichiersType Get_fichiers() const;
    TXMLFiltreType Get_filtre() const;
    TXMLRepertoiresType Get_repertoires() const;
    // repExclus reuses TXMLRepertoiresType, so excluded folders carry the same dossier and flag
    // values as included ones.
    TXMLRepertoiresType Get_repExclus() const;

    // The setters match the getters one for one. There are none for the child lists, which change
    // through the wrappers returned above.
    void Set_nom(const QString &value) { Write(task_elements::nom, value); }
    void Set_modebloc(bool value) { Write(task_elements::modebloc, value); }
    void Set_backuponstartup(bool value) { Write(task_elements::backuponstartup, value); }
    void Set_nettoyer(bool value) { Write(task_elements::nettoyer, value); }
    void Set_bitarchive(bool value) { Write(task_elements::bitarchive, value); }
    void Set_NbBitBackup(int value) { Write(task_elements::NbBitBackup, value); }
    void Set_CurrentBitBackup(int value) { Write(task_elements::CurrentBitBackup, value); }
    void Set_JSemSavNormale(int value) { Write(task_elements::JSemSavNormale, value); }
    void Set_EteindreALaFin(bool value) { Write(task_elements::EteindreALaFin, value); }
    void Set_Ancienne(bool value) { Write(task_elements::Ancienne, value); }
    void Set_RunInTime(bool value) { Write(task_elements::RunInTime, value); }
    void Set_nversions(int value) { Write(task_elements::nversions, value); }
    void Set_LocalBackup(bool value) { Write(task_elements::LocalBackup, value); }
    void Set_cryptLocalBackup(bool value) { Write(task_elements::cryptLocalBackup, value); }
    void Set_LocDir(const QString &value) { Write(task_elements::LocDir, value); }
    void Set_NbFichTotal(int value) { Write(task_elements::NbFichTotal, value); }
    void Set_NbFichAnal(int value) { Write(task_elements::NbFichAnal, value); }
    void Set_NbFichASauv(int value) { Write(task_elements::NbFichASauv, value); }
    void Set_NbFichSauv(int value) { Write(task_elements::NbFichSauv, value); }
    void Set_TFichTotal(qint64 value) { Write(task_elements::TFichTotal, value); }
    void Set_TFichAnal(qint64 value) { Write(task_elements::TFichAnal, value); }
    void Set_TFichASauv(qint64 value) { Write(task_elements::TFichASauv, value); }
    void Set_TFichSauv(qint64 value) { Write(task_elements::TFichSauv, value); }
    void Set_duree(double value) { Write(task_elements::duree, value); }
    void Set_motif(const QString &value) { Write(task_elements::motif, value); }
    void Set_SeuilDAge(int value) { Write(task_elements::SeuilDAge, value); }
    void Set_AppliBefore(bool value) { Write(task_elements::AppliBefore, value); }
    void Set_AppliBeforeCmd(const QString &value) { Write(task_elements::AppliBeforeCmd, value); }
    void Set_AppliBeforeWait(int value) { Write(task_elements::AppliBeforeWait, value); }
    void Set_AppliAfter(bool value) { Write(task_elements::AppliAfter, value); }
    void Set_AppliAfterCmd(const QString &value) { Write(task_elements::AppliAfterCmd, value); }
    void Set_etat(int value) { Write(task_elements::etat, value); }
    // Writes the date as given; a future date is stored and is only clamped when read back through
    // the getter.
    void Set_derniereexecution(TDateTime value) { Write(task_elements::derniereexecution, value); }
    void Set_dernieresynchro(TDateTime value) { Write(task_elements::dernieresynchro, value); }
    void Set_derniereexecutionsuccess(TDateTime value)
    {
        Write(task_elements::derniereexecutionsuccess, value);
    }
    void Set_heurestop(TDateTime value) { Write(task_elements::heurestop, value); }
    void Set_HeureStopAsk(bool value) { Write(task_elements::HeureStopAsk, value); }
    void Set_reussite(int value) { Write(task_elements::reussite, value); }

private:
    // A run date later than now reads as now minus one day.
    TDateTime ReadClamped(const DateElement &element) const;
};

// The "tache" items under "taches"; Get_tache(index) wraps the item at that index as a
// TXMLTacheType through the typed collection's Get.
class TXMLTachesType : public TXMLTypedCollection<TXMLTacheType> {
public:
    TXMLTachesType(std::shared_ptr<XmlDocument> document, QDomElement element, TextLocale locale)
        : TXMLTypedCollection(std::move(document), std::move(element), locale, QStringLiteral("tache"))
    {
    }
    TXMLTacheType Get_tache(int index) const { return Get(index); }
};

} // namespace talvo
