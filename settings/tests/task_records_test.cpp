/*
 * Tests of the task records in a config document. Each test builds a config whose "taches" element
 * holds the given XML, or a fresh one from NewConfig, and reads it through the typed accessors.
 * The checks cover values, per-field fallbacks, list access and the text the document serializes
 * back to. Reads can change the document: a missing name or a missing "taches" element shows up in
 * the saved text.
 */
#include "config/config_document.h"

#include "tests/test_support.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

// Wraps the task XML in "<config><taches>…</taches></config>" and parses it with a context that
// has no per-user store. An empty argument gives an empty "taches" element.
IXMLConfigType ConfigWithTasks(const QString &tasks)
{
    return std::make_shared<TXMLConfigType>(
        XmlDocument::Parse(("<config><taches>" + tasks + "</taches></config>").toUtf8(),
                           QStringLiteral("config")),
        test::ContextWithoutStore());
}

// The document as UTF-8 text, so a test can look for elements or attributes that the accessors
// added while reading.
QString Saved(const TXMLConfigType &config)
{
    return QString::fromUtf8(config.Document()->Serialize());
}

TEST(TaskRecords, NamesInDocumentOrderAndAMissingNameLeftBehindEmpty)
{
    // The "autre" element is not a task, so Count is 3. The second task has no nom: it reads as an
    // empty string and, as the last check shows, leaves nom="" in the saved text.
    const IXMLConfigType config =
        ConfigWithTasks("<tache nom=\"A\"/><autre/><tache/><tache nom=\"Données\"/>");
    const TXMLTachesType tasks = config->Get_taches();
    ASSERT_EQ(tasks.Count(), 3);
    EXPECT_EQ(tasks.Get_tache(0).Get_nom(), QStringLiteral("A"));
    EXPECT_EQ(tasks.Get_tache(1).Get_nom(), QString());
    EXPECT_EQ(tasks.Get_tache(2).Get_nom(), QStringLiteral("Données"));
    // Index 3 equals Count, one past the last task, so out_of_range is expected.
    EXPECT_THROW(tasks.Get_tache(3), std::out_of_range);
    EXPECT_TRUE(Saved(*config).contains("<tache nom=\"\"/>"));
}

TEST(TaskRecords, MissingTachesIsCreatedEmpty)
{
    // NewConfig starts without any "taches" element. Reading Get_taches gives zero tasks and adds
    // an empty "<taches/>" to the document.
    const IXMLConfigType config = NewConfig(test::ContextWithoutStore());
    EXPECT_EQ(config->Get_taches().Count(), 0);
    EXPECT_TRUE(Saved(*config).contains("<taches/>"));
}

TEST(TaskRecords, ValuesFollowTheTypedReadRule)
{
    // Each field has its own fallback. An empty TFichSauv or NbFichSauv reads -1, but an empty
    // TFichTotal reads -2. Unparsable text gives the fallback too: "x" in nversions reads 1 and
    // "vite" in duree reads -1. 4294967297, beyond 32 bits, still reads back whole.
    const IXMLConfigType config = ConfigWithTasks("<tache nom=\"t\">"
                                                  "<TFichTotal>4294967297</TFichTotal><TFichSauv/>"
                                                  "<duree>12,5</duree><NbFichSauv/><nversions>x</nversions>"
                                                  "</tache><tache><duree>vite</duree><TFichTotal/></tache>");
    const TXMLTacheType task = config->Get_taches().Get_tache(0);
    EXPECT_EQ(task.Get_TFichTotal(), 4294967297);
    EXPECT_EQ(task.Get_TFichSauv(), -1);
    // "12,5" reads as 12.5 because the context uses the decimal comma of FrenchLocale.
    EXPECT_EQ(task.Get_duree(), 12.5);
    EXPECT_EQ(task.Get_NbFichSauv(), -1);
    EXPECT_EQ(task.Get_nversions(), 1);
    // Absent fields read their own defaults: NbBitBackup 15, cryptLocalBackup true,
    // AppliBeforeWait 10.
    EXPECT_EQ(task.Get_NbBitBackup(), 15);
    EXPECT_TRUE(task.Get_cryptLocalBackup());
    EXPECT_EQ(task.Get_AppliBeforeWait(), 10);
    const TXMLTacheType second = config->Get_taches().Get_tache(1);
    EXPECT_EQ(second.Get_duree(), -1);
    EXPECT_EQ(second.Get_TFichTotal(), -2);
}

TEST(TaskRecords, RunDatesLaterThanNowAreClamped)
{
    const TDateTime now = NowLocal();
    const IXMLConfigType config = ConfigWithTasks("<tache/>");
    TXMLTacheType task = config->Get_taches().Get_tache(0);

    // Dates are day counts, so now + 1 is one day ahead (and 1.0 / 86400 below is one second).
    // Reading the execution date back gives about one day before the moment of reading. heurestop
    // is stored as set.
    task.Set_derniereexecution(now + 1);
    task.Set_heurestop(now + 1);
    const TDateTime clamped = task.Get_derniereexecution();
    EXPECT_GE(clamped, now - 1 - 1.0 / 86400);
    EXPECT_LE(clamped, NowLocal() - 1);
    EXPECT_GT(task.Get_heurestop(), now) << "not clamped";

    // Missing: now, which is not later than now and stays.
    const TDateTime before = NowLocal();
    const TDateTime missing = task.Get_derniereexecutionsuccess();
    EXPECT_GE(missing, before);
    EXPECT_LE(missing, NowLocal());
    // A missing dernieresynchro reads 0, while a missing success date reads as the current time.
    EXPECT_EQ(task.Get_dernieresynchro(), 0);
}

TEST(TaskRecords, ListsReadTheirOwnDefaults)
{
    // The XML holds a weekday list with one value and one empty item, a filter with include="" and
    // an empty type, one file and one folder.
    const IXMLConfigType config = ConfigWithTasks("<tache><planification><weekday><wday>3</wday><wday/>"
                                                  "</weekday></planification>"
                                                  "<filtre include=\"\"><type>.doc</type><type/></filtre>"
                                                  "<fichiers><fichier>a.txt</fichier></fichiers>"
                                                  "<repertoires><repertoire dossier=\"/home\"/></repertoires>"
                                                  "</tache>");
    const TXMLTacheType task = config->Get_taches().Get_tache(0);
    const TXMLWeekdayType weekdays = task.Get_planification().Get_weekday();
    EXPECT_EQ(weekdays.Get_wday(0), 3);
    // An empty item and an index past the end both give 1, as does any index into the absent
    // monthday list.
    EXPECT_EQ(weekdays.Get_wday(1), 1) << "empty item";
    EXPECT_EQ(weekdays.Get_wday(9), 1) << "outside the list";
    EXPECT_EQ(task.Get_planification().Get_monthday().Get_mday(0), 1) << "empty list";

    const TXMLFiltreType filter = task.Get_filtre();
    // An include attribute with an empty value reads true.
    EXPECT_TRUE(filter.Get_include());
    EXPECT_EQ(filter.Get_type(0), QStringLiteral(".doc"));
    EXPECT_EQ(filter.Get_type(1), QString());
    // Index 5 lies past the two types, so the list's own default comes back.
    EXPECT_EQ(filter.Get_type(5), QStringLiteral(".lpy"));
    EXPECT_EQ(task.Get_fichiers().Get_fichier(0), QStringLiteral("a.txt"));
    EXPECT_EQ(task.Get_fichiers().Get_fichier(1), QString());

    const TXMLRepertoireType folder = task.Get_repertoires().Get_repertoire(0);
    EXPECT_EQ(folder.Get_dossier(), QStringLiteral("/home"));
    // Absent on the folder, sousrepertoires reads false and sousfichiers reads true.
    EXPECT_FALSE(folder.Get_sousrepertoires());
    EXPECT_TRUE(folder.Get_sousfichiers());
    EXPECT_EQ(task.Get_repExclus().Count(), 0);
}

TEST(TaskRecords, CollectionsAddInsertDeleteAndRemoveInDocumentOrder)
{
    // Add appends a task to the empty list. Trace of the calls: Add b gives [b]; Insert 0 a gives
    // [a,b]; Insert 2 d, at Count, appends to give [a,b,d]; Insert 2 c gives [a,b,c,d]; Insert 9,
    // past Count, throws. Delete 1 then removes b.
    const IXMLConfigType config = ConfigWithTasks({});
    const TXMLFichiersType files = config->Get_taches().Add().Get_fichiers();
    files.Add(QStringLiteral("b"));
    files.Insert(0, QStringLiteral("a"));
    files.Insert(2, QStringLiteral("d"));
    files.Insert(2, QStringLiteral("c"));
    EXPECT_THROW(files.Insert(9, QStringLiteral("z")), std::out_of_range);
    ASSERT_EQ(files.Count(), 4);
    EXPECT_EQ(files.Get_fichier(0) + files.Get_fichier(1) + files.Get_fichier(2) + files.Get_fichier(3),
              QStringLiteral("abcd"));
    files.Delete(1);
    EXPECT_EQ(files.Get_fichier(1), QStringLiteral("c"));

    const TXMLTachesType tasks = config->Get_taches();
    TXMLTacheType second = tasks.Add();
    second.Set_nom(QStringLiteral("second"));
    // Remove returns the index the task had, which is 1 after the task added above, and -1 once it
    // is gone.
    EXPECT_EQ(tasks.Remove(second), 1);
    EXPECT_EQ(tasks.Remove(second), -1);
    tasks.Clear();
    EXPECT_EQ(tasks.Count(), 0);
}

} // namespace
} // namespace talvo
