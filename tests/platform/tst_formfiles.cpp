// Form files: every kind of property written and read back, references to other components by
// name, defaults left out by one rule, and errors that name their line.
#include "platform/formfiles/ComponentRegistry.h"
#include "platform/formfiles/FormReader.h"
#include "platform/formfiles/FormWriter.h"
#include "platform/formfiles/PublishedProperties.h"
#include "platform/graphics/ImageList.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/StandardClasses.h"
#include "tests/support/JpegEncoder.h"
#include "tests/support/TestSupport.h"
#include <QFile>
#include <QTemporaryDir>

// A component with a published property of every kind a form file stores.
class TSample : public TComponentObject {
    Q_OBJECT
    Q_PROPERTY(bool Flag READ Flag WRITE SetFlag)
    Q_PROPERTY(int Count READ Count WRITE SetCount)
    Q_PROPERTY(TChoice Choice READ Choice WRITE SetChoice)
    Q_PROPERTY(TOptions Options READ Options WRITE SetOptions)
    Q_PROPERTY(TColor Colour READ Colour WRITE SetColour)
    Q_PROPERTY(TColor Ink READ Ink WRITE SetInk)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(QStringList Lines READ Lines WRITE SetLines)
    Q_PROPERTY(TPicture* Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(TNotifyEvent OnChange READ OnChange WRITE SetOnChange)
    Q_PROPERTY(TMouseEvent OnPress READ OnPress WRITE SetOnPress)
    Q_PROPERTY(TMouseMoveEvent OnTrack READ OnTrack WRITE SetOnTrack)
    Q_PROPERTY(TImageList* Images READ Images WRITE SetImages)
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
    Q_CLASSINFO("default:Flag", "False")
    Q_CLASSINFO("default:Count", "0")
    Q_CLASSINFO("default:Choice", "chFirst")
    Q_CLASSINFO("default:Options", "[opA]")
    Q_CLASSINFO("default:Colour", "clBtnFace")
    Q_CLASSINFO("default:Ink", "0")
    Q_CLASSINFO("default:Caption", "")
    Q_CLASSINFO("default:Title", "'Sans titre'")
    Q_CLASSINFO("default:Lines", "()")
public:
    // Q_ENUM puts these names in the meta-object, so a file can hold Choice = chThird instead of a
    // number. Renaming a value therefore changes what a form file may say, and chFirst must stay
    // in step with the default declared above.
    enum TChoice { chFirst, chSecond, chThird };
    Q_ENUM(TChoice)
    enum TOption { opA = 1, opB = 2, opC = 4 };
    // The options are separate bits, so several fit in one value: opB with opC is 2 + 4 = 6,
    // written as [opB, opC]. Zero is a valid value with no members and is written as [].
    Q_DECLARE_FLAGS(TOptions, TOption)
    Q_FLAG(TOptions)

    explicit TSample(TComponent* AOwner) : TComponentObject(AOwner) {}

    bool Flag() const { return FFlag; }
    void SetFlag(bool Value) { FFlag = Value; }
    int Count() const { return FCount; }
    void SetCount(int Value) { FCount = Value; }
    TChoice Choice() const { return FChoice; }
    void SetChoice(TChoice Value) { FChoice = Value; }
    TOptions Options() const { return FOptions; }
    void SetOptions(TOptions Value) { FOptions = Value; }
    TColor Colour() const { return FColour; }
    void SetColour(TColor Value) { FColour = Value; }
    TColor Ink() const { return FInk; }
    void SetInk(TColor Value) { FInk = Value; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { FCaption = Value; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }
    QStringList Lines() const { return FLines; }
    void SetLines(const QStringList& Value) { FLines = Value; }
    TPicture* Picture() const { return FPicture.get(); }
    // Copies into the picture the sample owns, so the caller keeps its own and may free it at
    // once, as the round trip row does with a temporary. The pointer given by Picture() stays the
    // same. Null is passed straight on to Assign.
    void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
    // The handler comes back by reference and is called through the getter, as in
    // sample->OnChange()(sample). It carries a method name beside the callable, and that name is
    // what a file stores.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }
    const TMouseEvent& OnPress() const { return FOnPress; }
    void SetOnPress(const TMouseEvent& Value) { FOnPress = Value; }
    const TMouseMoveEvent& OnTrack() const { return FOnTrack; }
    void SetOnTrack(const TMouseMoveEvent& Value) { FOnTrack = Value; }
    TFont* Font() const { return FFont.get(); }
    // Copies like SetPicture. Code may also change the font in place through Font(), without
    // coming through here.
    void SetFont(TFont* Value) { FFont->Assign(Value); }

    // Refers to the list without owning it, and lets go when it is destroyed.
    TImageList* Images() const { return FImages; }
    // Moves the free notification from the old list to the new one. Null just drops the link, and
    // setting the same list again removes the registration and then renews it.
    void SetImages(TImageList* Value)
    {
        // The old list has to be released before FImages is overwritten, because afterwards
        // nothing here remembers which list to unregister from.
        if (FImages)
            FImages->RemoveFreeNotification(this);
        FImages = Value;
        if (FImages)
            FImages->FreeNotification(this);
    }

    // Keeps what the reference was at the moment of loading. Had Loaded come before the references
    // were set, this would stay null even though Images() is right in the end.
    void Loaded() override { ImagesWhenLoaded = FImages; }
    TImageList* ImagesWhenLoaded = nullptr;

protected:
    // Called when a component is going away. Without this, FImages would still point at a
    // destroyed list, and the next SetImages or write would use it.
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        // Compares addresses and does not touch the component, which may already be partly
        // destroyed. The removal of some other component leaves the link alone.
        if (Operation == TOperation::opRemove && AComponent == FImages)
            FImages = nullptr;
    }

private:
    // The initial values here and below must agree with the defaults declared in the class
    // information. A property equal to its default is left out of the file, so after reading it
    // holds whatever the initializer gave it.
    bool FFlag = false;
    int FCount = 0;
    TChoice FChoice = chFirst;
    TOptions FOptions = opA;
    TColor FColour = clBtnFace;
    // The declared default is the number 0 while this is a named colour: the two have to compare
    // equal as values, not as text.
    TColor FInk = clBlack;
    QString FCaption;
    // A default that is not empty, so that an empty title differs from it and has to be written.
    QString FTitle = QStringLiteral("Sans titre");
    QStringList FLines;
    // Created with the sample and not replaced, which is why SetPicture can call Assign on it
    // without a check. The same holds for FFont.
    std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();
    TNotifyEvent FOnChange;
    TMouseEvent FOnPress;
    TMouseMoveEvent FOnTrack;
    // Not owned. Null means no reference, and then no Images line is written.
    TImageList* FImages = nullptr;
    std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
};
// Without these operators opB | opC would be a plain int, which SetOptions does not accept.
Q_DECLARE_OPERATORS_FOR_FLAGS(TSample::TOptions)

// The root of the test files, whose methods the events bind to.
class TSampleRoot : public TComponentObject {
    Q_OBJECT
public:
    // The name matches the "object Root" line of the texts below. The owner is optional because
    // the tests keep their roots on the stack.
    explicit TSampleRoot(TComponent* AOwner = nullptr) : TComponentObject(AOwner) { SetName(QStringLiteral("Root")); }
    QStringList Calls;
public slots:
    // Being slots puts these methods in the meta-object, where a handler can be found by its name.
    // The parameters count too: Changed suits OnChange, but OnPress = Changed is an error.
    void Changed(TObject*) { Calls << QStringLiteral("Changed"); }
    void Pressed(TObject*, TMouseButton, TShiftState Shift, int X, int Y)
    {
        Calls << QStringLiteral("Pressed %1 %2,%3").arg(int(Shift)).arg(X).arg(Y);
    }
    void Tracked(TObject*, TShiftState, int X, int Y) { Calls << QStringLiteral("Tracked %1,%2").arg(X).arg(Y); }
};

namespace {

// The lines a fresh font writes: its height and name declare no default.
const QStringList kFontLines = {"Font.Height = -11", "Font.Name = 'MS Sans Serif'"};

// The property lines of the named object's own block, without the font's fixed ones; picture
// data is long, so its kind and opening brace stand for it.
QStringList PropertyLines(const QString& Text, const QString& Object)
{
    // Goes through the text line by line with two states: inside the wanted object's block, and
    // inside picture data that runs over several lines. An object that is not in the text gives an
    // empty list, just like one with no lines left.
    QStringList lines;
    bool inside = false;
    bool inData = false;
    for (const QString& raw : Text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // Tested first, so that no line of picture data is taken for a property. The line that
        // closes the brace is swallowed as well.
        if (inData) {
            inData = !line.endsWith(QLatin1Char('}'));
        } else if (line.startsWith(QLatin1String("object "))) {
            // Another object's line turns collecting off, so properties of children or neighbours
            // stay out. The colon ends the name: asking for S does not match an object whose name
            // merely starts with S.
            inside = line.startsWith(QStringLiteral("object %1:").arg(Object));
        } else if (line == QLatin1String("end")) {
            inside = false;
        } else if (inside && !kFontLines.contains(line)) {
            // A picture line is cut just after its brace, giving "Picture = TBitmap {". If the
            // data also closes on that line, there is nothing to skip and inData stays false.
            const qsizetype brace = line.indexOf(QLatin1Char('{'));
            lines << (brace < 0 ? line : line.left(brace + 1));
            inData = brace >= 0 && !line.endsWith(QLatin1Char('}'));
        }
    }
    return lines;
}

using Setter = std::function<void(TSample*, TSampleRoot*, TImageList*)>;
}
// Lets a Setter travel in a QVariant, as a test data column needs. The macro has to stand at
// global scope, so the unnamed namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(Setter)
namespace {

// Reads into a fresh root and returns the message of the read error. A text that reads without
// error gives "no error", which contains no "ligne" and so fails every row that uses it. Other
// exceptions are let through.
QString ErrorOf(const QString& Text)
{
    TSampleRoot root;
    try {
        TFormReader::ReadRootComponent(Text, &root);
    } catch (const EReadError& e) {
        return e.Message();
    }
    return QStringLiteral("no error");
}

}

class TestFormFiles : public QObject {
    Q_OBJECT

    // A root holding the sample S and, after it, the image list IL.
    struct TFile {
        // Declared first because the sample and the list take its address as their owner while
        // they are built. The two raw pointers are there for convenience, and TFile itself deletes
        // nothing.
        TSampleRoot root;
        TSample* sample = new TSample(&root);
        TImageList* list = new TImageList(&root);
        TFile()
        {
            // The names are needed: PropertyLines looks for "object S:", and a reference can only
            // be written as the name of its target.
            sample->SetName(QStringLiteral("S"));
            list->SetName(QStringLiteral("IL"));
        }
    };

private slots:
    void initTestCase()
    {
        // Has to run before any text is read, since the reader creates components from their class
        // names. TSampleRoot needs no registration: the tests make the root themselves and hand it
        // to the reader.
        TComponentRegistry::RegisterClass<TSample>();
        RegisterStandardClasses();
    }

    void roundTrips_data()
    {
        QTest::addColumn<Setter>("set");
        QTest::addColumn<QStringList>("lines");
        // Taking a Setter parameter turns each lambda into the exact type of the column. QtTest
        // checks streamed values against the column type, so a bare lambda would not do.
        const auto row = [](const char* name, Setter set, QStringList lines) { QTest::newRow(name) << set << lines; };
        row("bool", [](TSample* s, auto, auto) { s->SetFlag(true); }, {"Flag = True"});
        row("int", [](TSample* s, auto, auto) { s->SetCount(-7); }, {"Count = -7"});
        row("enum", [](TSample* s, auto, auto) { s->SetChoice(TSample::chThird); }, {"Choice = chThird"});
        row("set", [](TSample* s, auto, auto) { s->SetOptions(TSample::opB | TSample::opC); },
            {"Options = [opB, opC]"});
        // Differs from the default [opA], so it must be written. If it were left out, reading
        // would bring opA back.
        row("empty set", [](TSample* s, auto, auto) { s->SetOptions({}); }, {"Options = []"});
        row("colour by name", [](TSample* s, auto, auto) { s->SetColour(clRed); }, {"Colour = clRed"});
        row("system colour", [](TSample* s, auto, auto) { s->SetColour(clWindowText); }, {"Colour = clWindowText"});
        // Red is the lowest byte: 34 + 38 * 256 + 114 * 65536 = 7480866. The colour has no name,
        // so the number is written.
        row("colour by number", [](TSample* s, auto, auto) { s->SetColour(RGBColor(34, 38, 114)); },
            {"Colour = 7480866"});
        // How the default is declared does not decide how a value is written: white still goes out
        // by name.
        row("colour whose default is a number", [](TSample* s, auto, auto) { s->SetInk(clWhite); }, {"Ink = clWhite"});
        // A quote is doubled inside the text, and the line break leaves the quotes to become #10,
        // so the value stays on one line of the file.
        row("string", [](TSample* s, auto, auto) { s->SetCaption(QStringLiteral("l'été\nsuite")); },
            {"Caption = 'l''été'#10'suite'"});
        row("empty string where the default is not", [](TSample* s, auto, auto) { s->SetTitle(QString()); },
            {"Title = ''"});
        // The empty entry in the middle must survive as '', otherwise the list would come back
        // with two lines instead of three.
        row("string list",
            [](TSample* s, auto, auto) {
                s->SetLines({"un", "", "l'autre"});
            },
            {"Lines = ('un' '' 'l''autre')"});
        // The picture is a temporary that dies at the end of the statement, which works because
        // SetPicture copies it.
        row("picture", [](TSample* s, auto, auto) { s->SetPicture(TestSupport::SolidPicture(1, 1, Qt::red).get()); },
            {"Picture = TBitmap {"});
        row("event",
            [](TSample* s, TSampleRoot* r, auto) {
                s->SetOnChange(TNotifyEvent([r](TObject* o) { r->Changed(o); }, QStringLiteral("Changed")));
            },
            {"OnChange = Changed"});
        // The body can be empty: the name alone is written, and reading binds it to the root's own
        // Pressed.
        row("mouse event",
            [](TSample* s, TSampleRoot*, auto) {
                s->SetOnPress(
                    TMouseEvent([](TObject*, TMouseButton, TShiftState, int, int) {}, QStringLiteral("Pressed")));
            },
            {"OnPress = Pressed"});
        row("mouse move event",
            [](TSample* s, TSampleRoot*, auto) {
                s->SetOnTrack(TMouseMoveEvent([](TObject*, TShiftState, int, int) {}, QStringLiteral("Tracked")));
            },
            {"OnTrack = Tracked"});
        row("reference", [](TSample* s, auto, TImageList* list) { s->SetImages(list); }, {"Images = IL"});
        // Changes the font in place. Its height and name are written too, but PropertyLines drops
        // those fixed lines, leaving the two that were set.
        row("nested font",
            [](TSample* s, auto, auto) {
                s->Font()->SetColor(clRed);
                s->Font()->SetStyle(TFont::fsBold | TFont::fsItalic);
            },
            {"Font.Color = clRed", "Font.Style = [fsBold, fsItalic]"});
    }

    // Each kind is written as the file's notation says and reads back to the same file.
    void roundTrips()
    {
        QFETCH(Setter, set);
        QFETCH(QStringList, lines);
        TFile source;
        set(source.sample, &source.root, source.list);
        const QString text = TFormWriter::WriteComponent(&source.root);
        // Checks the notation of the sample's own block first, so a wrong spelling shows up even
        // if the reader would accept it.
        QCOMPARE(PropertyLines(text, QStringLiteral("S")), lines);
        TSampleRoot read;
        TFormReader::ReadRootComponent(text, &read);
        // Comparing whole texts needs no equality test for each kind of property, and covers what
        // PropertyLines drops: the picture data and the font's fixed lines.
        QCOMPARE(TFormWriter::WriteComponent(&read), text);
    }

    void readEventsCallTheRootsMethods()
    {
        TSampleRoot root;
        TFormReader::ReadRootComponent(QStringLiteral("object Root: TSampleRoot\n"
                                                      "  object S: TSample\n"
                                                      "    OnChange = Changed\n"
                                                      "    OnPress = Pressed\n"
                                                      "    OnTrack = Tracked\n"
                                                      "  end\n"
                                                      "end\n"),
                                       &root);
        // The cast checks that the reader made the registered class, and gives null if S is absent
        // or of another class.
        auto* sample = dynamic_cast<TSample*>(root.FindComponent(QStringLiteral("S")));
        QVERIFY(sample);
        sample->OnChange()(sample);
        sample->OnPress()(sample, TMouseButton::mbLeft, ssLeft | ssShift, 3, 4);
        sample->OnTrack()(sample, ssLeft, 5, 6);
        // One list checks three things: that each event reached the method named in the file, in
        // the order called, and with its arguments unchanged.
        QCOMPARE(root.Calls,
                 QStringList({"Changed", QStringLiteral("Pressed %1 3,4").arg(int(ssLeft | ssShift)), "Tracked 5,6"}));
    }

    // A name may refer to a component further down the file: references are set once the
    // whole file is read, before any component is told it is loaded.
    void referencesResolveAfterTheWholeFile()
    {
        TSampleRoot root;
        TFormReader::ReadRootComponent(QStringLiteral("object Root: TSampleRoot\n"
                                                      "  object S: TSample\n"
                                                      "    Images = IL\n"
                                                      "  end\n"
                                                      "  object IL: TImageList\n"
                                                      "    Width = 8\n"
                                                      "  end\n"
                                                      "end\n"),
                                       &root);
        auto* sample = dynamic_cast<TSample*>(root.FindComponent(QStringLiteral("S")));
        auto* list = dynamic_cast<TImageList*>(root.FindComponent(QStringLiteral("IL")));
        QVERIFY(sample && list);
        QCOMPARE(sample->Images(), list);
        // This is the check on order. Images() alone would also be right if the reference were set
        // after Loaded.
        QCOMPARE(sample->ImagesWhenLoaded, list);
        QCOMPARE(list->Width(), 8);
    }

    // An image list stores its images as one strip and reads them back one by one.
    void imageListTravelsAsAStrip()
    {
        TFile source;
        // The size is set first and the pictures added below match it, 2 by 3.
        source.list->SetWidth(2);
        source.list->SetHeight(3);
        source.list->Add(TestSupport::SolidPicture(2, 3, Qt::red).get());
        source.list->Add(TestSupport::SolidPicture(2, 3, Qt::blue).get());
        const QString text = TFormWriter::WriteComponent(&source.root);
        // Two pictures give a single Images entry, after the size lines.
        QCOMPARE(PropertyLines(text, QStringLiteral("IL")),
                 QStringList({"Height = 3", "Width = 2", "Images = TPngImage {"}));
        TSampleRoot read;
        TFormReader::ReadRootComponent(text, &read);
        auto* list = dynamic_cast<TImageList*>(read.FindComponent(QStringLiteral("IL")));
        QVERIFY(list);
        // The strip has been cut into two again. One image here would mean it was taken whole.
        QCOMPARE(list->Count(), 2);
        QCOMPARE(TFormWriter::WriteComponent(&read), text);
    }

    void destroyedReferenceIsCleared()
    {
        TSampleRoot root;
        auto* sample = new TSample(&root);
        sample->SetName(QStringLiteral("S"));
        // Without an owner, so the test decides when the list dies, and the list is not part of
        // what the root writes.
        auto list = std::make_unique<TImageList>(nullptr);
        list->SetName(QStringLiteral("IL"));
        sample->SetImages(list.get());
        // Destroying the list reaches TSample::Notification, which clears the pointer.
        list.reset();
        QCOMPARE(sample->Images(), nullptr);
        QVERIFY(!TFormWriter::WriteComponent(&root).contains(QLatin1String("Images")));
        // The link goes from both sides: a sample freed first leaves the list nothing to call.
        auto other = std::make_unique<TImageList>(nullptr);
        {
            // Dies at the end of this block, before the list it refers to.
            TSample holder(nullptr);
            holder.SetImages(other.get());
        }
        // Nothing is compared here: if the list still held the dead sample, notifying it would use
        // freed memory. Getting past this line is the test.
        other.reset();
    }

    // One rule for every kind: a fresh component writes only what declares no default.
    void freshComponentWritesNoProperty()
    {
        TFile file;
        const QString text = TFormWriter::WriteComponent(&file.root);
        QCOMPARE(PropertyLines(text, QStringLiteral("S")), QStringList());
        // PropertyLines hides the two font lines, so they are looked for in the text itself. The
        // four spaces are two for each level, the sample standing one level below the root.
        QVERIFY2(text.contains(QLatin1String("    Font.Height = -11\n    Font.Name = 'MS Sans Serif'\n")),
                 qPrintable(text));
    }

    // Values written in code that equal the default are left out as well, whatever their form.
    void valuesEqualToTheirDefaultsAreNotWritten()
    {
        TFile file;
        TSample* s = file.sample;
        s->SetFlag(false);
        s->SetOptions(TSample::opA);
        // Must equal clBtnFace, the declared default, though it is reached by index rather than by
        // name.
        s->SetColour(SystemColor(15));
        s->SetInk(RGBColor(0, 0, 0));
        // Empty but not null, unlike the fresh QString. Qt compares the two as equal, so nothing
        // is written.
        s->SetCaption(QStringLiteral(""));
        s->SetTitle(QStringLiteral("Sans titre"));
        s->SetLines({});
        s->SetPicture(nullptr);
        // Bound in code, not to a method of the root: nothing a file could name.
        s->SetOnChange([](TObject*) {});
        s->Font()->SetColor(clWindowText);
        QCOMPARE(PropertyLines(TFormWriter::WriteComponent(&file.root), QStringLiteral("S")), QStringList());
    }

    // Every class the reader can create starts with the values its defaults declare.
    void declaredDefaultsAreTheFreshValues()
    {
        QStringList classes;
        for (const char* page : {"Standard", "Dialogues", "Win32", ""})
            classes << TComponentRegistry::ClassesOnPage(QString::fromLatin1(page));
        // Makes sure the pages gave something to check, since an empty list of classes would pass
        // without testing anything.
        QVERIFY(classes.contains(QStringLiteral("TImageList")));
        // Serves as owner of the components created below and is checked as well, as a form.
        TForm owner(nullptr);
        // QVERIFY2 returns from this lambda and not from the test, so the loop below has to ask
        // whether a check failed.
        const auto check = [](const QObject* object) {
            const QMetaObject* meta = object->metaObject();
            for (const QMetaProperty& property : PublishedProperties(meta)) {
                // The comparison is for plain values. Properties of other kinds are passed over.
                if (KindOf(property) != TPropertyKind::Value)
                    continue;
                // No value means that the class declares no default, as with the font's height and
                // name, so there is nothing to compare.
                const std::optional<QVariant> standard = StreamDefaultValue(meta, property);
                if (standard)
                    QVERIFY2(*standard == property.read(object),
                             qPrintable(QStringLiteral("%1.%2").arg(meta->className(), property.name())));
            }
        };
        check(&owner);
        for (const QString& name : classes) {
            check(TComponentRegistry::Create(name, &owner)->AsQObject());
            // Stops at the first class that fails, instead of piling up failures from the classes
            // after it.
            if (QTest::currentTestFailed())
                return;
        }
    }

    void errorsNameTheirLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts");
        const QString head = QStringLiteral("object Root: TSampleRoot\n  object S: TSample\n");
        const QString tail = QStringLiteral("  end\nend\n");
        const auto row = [&](const char* name, const QString& property, QStringList parts) {
            QTest::newRow(name) << head + QStringLiteral("    ") + property + QLatin1Char('\n') + tail << parts;
        };
        row("unknown property", "Colourful = 1", {"ligne 3", "S.Colourful"});
        // The message must give the whole path, from the component through the font to the unknown
        // name.
        row("unknown nested property", "Font.Size = 1", {"ligne 3", "S.Font.Size"});
        row("bad boolean", "Flag = 3", {"ligne 3", "True ou False"});
        row("unknown enum value", "Choice = chNone", {"ligne 3", "chNone"});
        row("unknown set member", "Options = [opA, opZ]", {"ligne 3", "opZ"});
        row("unknown colour", "Colour = clPurple", {"ligne 3", "clPurple"});
        // Well formed, but beyond the largest int, 2147483647. It must be refused rather than cut
        // down to fit.
        row("number out of range", "Count = 99999999999", {"ligne 3", "hors limites"});
        row("unterminated text", "Caption = 'abc", {"ligne 3", "texte non terminé"});
        row("unknown handler", "OnChange = Nowhere", {"ligne 3", "Nowhere"});
        // The method exists, but takes one parameter where a mouse event passes five.
        row("handler of another signature", "OnPress = Changed", {"ligne 3", "Changed"});
        row("bad picture data", "Picture = TJPEGImage {00}", {"ligne 3"});
        row("unknown picture kind", "Picture = TMetafile {00}", {"ligne 3", "TMetafile"});
        // Two digits make a byte, so five digits leave one over.
        row("odd number of digits", "Picture = TBitmap {424D0}", {"ligne 3", "incomplètes"});
        row("not a digit in picture data", "Picture = TBitmap {42\n      4DG0}", {"ligne 4", "« G »"});
        // The search for the brace runs on to the end of the text, yet the line reported is the
        // one where the data began.
        row("unterminated picture data", "Picture = TBitmap {424D", {"ligne 3", "non terminé"});
        row("missing picture file", "Picture = TBitmap 'absent.bmp'", {"ligne 3", "absent.bmp"});
        // References are set after the whole file is read, so the line of each one has to be
        // remembered until then for the message to say 3.
        row("unknown reference", "Images = Nowhere", {"ligne 3", "Nowhere"});
        // S does exist, but it is a TSample. The message names the class that the property wants.
        row("reference of another class", "Images = S", {"ligne 3", "TImageList"});
        QTest::newRow("unknown class") << QStringLiteral(
            "object Root: TSampleRoot\n\n  object A: TNothing\n  end\nend\n")
                                       << QStringList({"ligne 3", "TNothing"});
        QTest::newRow("same name twice") << head + tail.left(6) + QStringLiteral("  object S: TSample\n") + tail
                                         << QStringList({"ligne 4", "S"});
        QTest::newRow("missing end") << head << QStringList({"ligne 3", "end"});
        QTest::newRow("text after the end") << head + tail + QStringLiteral("object") << QStringList({"ligne 5"});
        // TSample is a registered class, but the root handed to the reader is a TSampleRoot, and
        // the file has to agree with it.
        QTest::newRow("root of another class")
            << QStringLiteral("object Root: TSample\nend\n") << QStringList({"ligne 1", "TSample"});
    }

    // A picture file beside a form on disk is decoded while the form is read: a fault anywhere in
    // it is an error at its line, not a blank button later.
    void truncatedPictureFileIsAnErrorAtItsLine()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QByteArray jpeg = EncodeJpeg(image);
        QFile file(folder.filePath(QStringLiteral("cut.jpg")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Leaves off the last 40 bytes. The start of the file is intact, so looking at the header
        // alone would find nothing wrong: the image has to be decoded to its end.
        file.write(jpeg.left(jpeg.size() - 40));
        // Closing writes out what is still buffered, so the reader finds the shortened file on
        // disk.
        file.close();
        const QString text = QStringLiteral("object Root: TSampleRoot\n  object S: TSample\n"
                                            "    Picture = TJPEGImage 'cut.jpg'\n  end\nend\n");
        TSampleRoot root;
        QString message;
        try {
            // The folder is where the relative name cut.jpg is looked up. If nothing is thrown,
            // the message stays empty and both checks below fail.
            TFormReader::ReadRootComponent(text, &root, folder.path());
        } catch (const EReadError& e) {
            message = e.Message();
        }
        QVERIFY2(message.contains(QStringLiteral("ligne 3")), qPrintable(message));
        // The decoder's own words must reach the message, which shows that the error comes from
        // decoding and not from a file that was not found.
        QVERIFY2(message.contains(QStringLiteral("Premature end of JPEG file")), qPrintable(message));
    }

    void errorsNameTheirLine()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        const QString message = ErrorOf(text);
        // Looks for parts rather than the full sentence, so the wording may change as long as the
        // line and the offending name remain.
        for (const QString& part : parts)
            QVERIFY2(message.contains(part), qPrintable(message));
    }
};

ORVALUNE_TEST_MAIN(TestFormFiles)
#include "tst_formfiles.moc"
