#pragma once
// One line per published property of a control of the pack, written in the class right after
// Q_OBJECT, in published order. Each line declares:
//   - the published property, named as form files write it (DESIGNABLE false: Qt's tools skip it),
//     read by Name() and written by SetName(), which the control writes itself since they carry
//     its rules (the PLAIN forms write them too, for a picture or font only copied in);
//   - its stream default, in the form file's notation ("False", "0", "''", "clBlack"), where it
//     has one: Q_CLASSINFO("default:<Name>");
//   - its Qt-typed view for Qt Designer and uic, named in Qt's style (lower-case first), with a
//     set... writer that goes through SetName(): a QPixmap for a picture; a QFont for a font, with
//     a QColor view <view>Color and its system colour companion <view>SystemColor beside it; a
//     QColor for a colour, with <stem>SystemColor beside it; the value itself otherwise.
// Words after the default (NOTIFY toggled) go to both properties. A property whose view does
// more than go through SetName() is written with PACK_PUBLISHED, PACK_DEFAULT and a Q_PROPERTY of
// its own. Every line leaves the class in its public section.
#include "controls/SystemColors.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <memory>

// clang-format off
#define PACK_PUBLISHED(Type, Name, ...) Q_PROPERTY(Type Name READ Name WRITE Set##Name DESIGNABLE false __VA_ARGS__)
#define PACK_DEFAULT(Name, Default) Q_CLASSINFO("default:" #Name, Default)

// bool, int or QString: the view has the published type.
#define PACK_VALUE(Type, Name, view, Default, ...)                                                                     \
    PACK_PUBLISHED(Type, Name, __VA_ARGS__)                                                                            \
    PACK_DEFAULT(Name, Default)                                                                                        \
    Q_PROPERTY(Type view READ view WRITE set##Name __VA_ARGS__)                                                        \
public:                                                                                                                \
    Type view() const { return Name(); }                                                                               \
    void set##Name(const Type& Value) { Set##Name(Value); }

// The control's own AutoSize and Enabled flags; their views (autoSize, and controlEnabled beside
// QWidget's enabled) are TGraphicControl's.
#define PACK_AUTO_SIZE()                                                                                               \
    PACK_PUBLISHED(bool, AutoSize)                                                                                     \
    PACK_DEFAULT(AutoSize, "False")                                                                                    \
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)                                                          \
public:
#define PACK_ENABLED(Default)                                                                                          \
    PACK_PUBLISHED(bool, Enabled)                                                                                      \
    PACK_DEFAULT(Enabled, Default)                                                                                     \
    Q_PROPERTY(bool controlEnabled READ controlEnabled WRITE setControlEnabled)                                        \
public:

#define PACK_PICTURE(Name, view)                                                                                       \
    PACK_PUBLISHED(TPicture*, Name)                                                                                    \
    Q_PROPERTY(QPixmap view READ view WRITE set##Name)                                                                 \
public:                                                                                                                \
    QPixmap view() const { return PixmapOf(Name()); }                                                                  \
    void set##Name(const QPixmap& Value) { Set##Name(PictureOf(Value).get()); }

// A picture the control only draws: held in F<Name>, copied in and repainted when written.
#define PACK_PLAIN_PICTURE(Name, view)                                                                                 \
private:                                                                                                               \
    std::unique_ptr<TPicture> F##Name = std::make_unique<TPicture>();                                                  \
public:                                                                                                                \
    TPicture* Name() const { return F##Name.get(); }                                                                   \
    void Set##Name(TPicture* Value) { AssignPicture(*F##Name, Value); }                                                \
    PACK_PICTURE(Name, view)

// A font viewed as view, written by set<View>, with view<Color> and view<SystemColor> beside it.
#define PACK_FONT_AS(Name, view, View)                                                                                 \
    PACK_PUBLISHED(TFont*, Name)                                                                                       \
    Q_PROPERTY(QFont view READ view WRITE set##View)                                                                   \
    Q_PROPERTY(QColor view##Color READ view##Color WRITE set##View##Color)                                             \
    Q_PROPERTY(SystemColors::TSystemColor view##SystemColor READ view##SystemColor WRITE set##View##SystemColor)       \
public:                                                                                                                \
    QFont view() const { return QFontOf(Name()); }                                                                     \
    void set##View(const QFont& Value) { Set##Name(FontOf(Value, Name()->Color()).get()); }                            \
    QColor view##Color() const { return QColorOf(Name()->Color()); }                                                   \
    void set##View##Color(const QColor& Value) { Set##Name(FontWithColor(Name(), ColorOf(Value)).get()); }             \
    SystemColors::TSystemColor view##SystemColor() const { return SystemColors::NameOf(Name()->Color()); }             \
    void set##View##SystemColor(SystemColors::TSystemColor Value)                                                      \
    {                                                                                                                  \
        Set##Name(FontWithColor(Name(), SystemColors::Choose(Name()->Color(), Value)).get());                          \
    }
#define PACK_FONT(Name, view) PACK_FONT_AS(Name, view, Name)

// A font the control only writes with: held in F<Name>, copied in and repainted when written.
#define PACK_PLAIN_FONT_AS(Name, view, View)                                                                           \
private:                                                                                                               \
    std::unique_ptr<TFont> F##Name = std::make_unique<TFont>();                                                        \
public:                                                                                                                \
    TFont* Name() const { return F##Name.get(); }                                                                      \
    void Set##Name(TFont* Value) { AssignFont(*F##Name, Value); }                                                      \
    PACK_FONT_AS(Name, view, View)
#define PACK_PLAIN_FONT(Name, view) PACK_PLAIN_FONT_AS(Name, view, Name)

// The colour <Stem>Color, viewed as stem<Color> with stem<SystemColor> beside it.
#define PACK_COLOR(Stem, stem, Default)                                                                                \
    PACK_PUBLISHED(TColor, Stem##Color)                                                                                \
    PACK_DEFAULT(Stem##Color, Default)                                                                                 \
    Q_PROPERTY(QColor stem##Color READ stem##Color WRITE set##Stem##Color)                                             \
    Q_PROPERTY(SystemColors::TSystemColor stem##SystemColor READ stem##SystemColor WRITE set##Stem##SystemColor)       \
public:                                                                                                                \
    QColor stem##Color() const { return QColorOf(Stem##Color()); }                                                     \
    void set##Stem##Color(const QColor& Value) { Set##Stem##Color(ColorOf(Value)); }                                   \
    SystemColors::TSystemColor stem##SystemColor() const { return SystemColors::NameOf(Stem##Color()); }               \
    void set##Stem##SystemColor(SystemColors::TSystemColor Value)                                                      \
    {                                                                                                                  \
        Set##Stem##Color(SystemColors::Choose(Stem##Color(), Value));                                                  \
    }
// clang-format on
