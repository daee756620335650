// Components found by name through their owner's index: renamed, freed, refused twice, and many.
#include "platform/core/Component.h"
#include "platform/core/Exception.h"
#include <QTest>
#include <memory>

// Checks that an owner finds its components under the names they have now, whether these are
// given, changed, cleared, refused or freed. Each test builds an owner on the stack and components
// on the heap that are handed to it, and asks FindComponent after each change. The tests leave the
// components to their owner, except for one that is freed on purpose.
class TestComponentNames : public QObject {
    Q_OBJECT

private slots:
    void foundByTheirCurrentName()
    {
        TComponentObject owner(nullptr);
        auto* a = new TComponentObject(&owner);
        auto* b = new TComponentObject(&owner);
        a->SetName(QStringLiteral("Premier"));
        b->SetName(QStringLiteral("Second"));
        QCOMPARE(owner.FindComponent(QStringLiteral("Premier")), a);
        QCOMPARE(owner.FindComponent(QStringLiteral("premier")), nullptr); // exact, case-sensitive
        a->SetName(QStringLiteral("Autre"));
        QCOMPARE(owner.FindComponent(QStringLiteral("Premier")), nullptr);
        QCOMPARE(owner.FindComponent(QStringLiteral("Autre")), a);
        // The old name is free again.
        b->SetName(QStringLiteral("Premier"));
        QCOMPARE(owner.FindComponent(QStringLiteral("Premier")), b);
        QCOMPARE(owner.FindComponent(QStringLiteral("Second")), nullptr);
        // An empty name means unnamed: the component leaves the index, and a search for the empty
        // name finds nothing.
        a->SetName(QString());
        QCOMPARE(owner.FindComponent(QString()), nullptr);
        QCOMPARE(owner.FindComponent(QStringLiteral("Autre")), nullptr);
    }

    void aSecondComponentOfTheSameNameIsRefused()
    {
        TComponentObject owner(nullptr);
        auto* a = new TComponentObject(&owner);
        auto* b = new TComponentObject(&owner);
        a->SetName(QStringLiteral("Nom"));
        // The refusal must change nothing: b stays unnamed and the name still leads to a.
        QVERIFY_THROWS_EXCEPTION(EComponentError, b->SetName(QStringLiteral("Nom")));
        QCOMPARE(b->Name(), QString());
        QCOMPARE(owner.FindComponent(QStringLiteral("Nom")), a);
        // Components of different owners may share a name.
        TComponentObject other(nullptr);
        auto* c = new TComponentObject(&other);
        c->SetName(QStringLiteral("Nom"));
        QCOMPARE(other.FindComponent(QStringLiteral("Nom")), c);
    }

    void aFreedComponentIsNoLongerFound()
    {
        TComponentObject owner(nullptr);
        auto* a = new TComponentObject(&owner);
        a->SetName(QStringLiteral("Parti"));
        // Deletes the component while its owner is still alive, so it has to leave both the
        // owner's index and its list.
        std::unique_ptr<TComponentObject> freed(a);
        freed.reset();
        QCOMPARE(owner.FindComponent(QStringLiteral("Parti")), nullptr);
        QCOMPARE(owner.ComponentCount(), 0);
        auto* again = new TComponentObject(&owner);
        again->SetName(QStringLiteral("Parti"));
        QCOMPARE(owner.FindComponent(QStringLiteral("Parti")), again);
    }

    // Each name is checked against its siblings through the index, not one by one.
    void manySiblings()
    {
        TComponentObject owner(nullptr);
        // Comparing each new name with all earlier siblings would take 50000 × 49999 / 2, about
        // 1.25 billion comparisons.
        const int count = 50000;
        for (int i = 0; i < count; ++i)
            (new TComponentObject(&owner))->SetName(QStringLiteral("C%1").arg(i));
        QCOMPARE(owner.ComponentCount(), count);
        QCOMPARE(owner.FindComponent(QStringLiteral("C0")), owner.Components(0));
        // Components are listed in order of creation, so C49999 is at position 49999.
        QCOMPARE(owner.FindComponent(QStringLiteral("C49999")), owner.Components(count - 1));
    }
};

QTEST_GUILESS_MAIN(TestComponentNames)
#include "tst_componentnames.moc"
