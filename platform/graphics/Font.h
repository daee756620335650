#pragma once
// The window library's font: name, height in pixels at 96 dpi (negative: character height,
// positive: cell height), style and colour. Assign copies all four.
#include "platform/core/Persistent.h"
#include "platform/graphics/Color.h"
#include <QFont>

class TFont : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(TFontStyles Style READ Style WRITE SetStyle)
    Q_CLASSINFO("default:Color", "clWindowText")
    Q_CLASSINFO("default:Style", "[]")
public:
    enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)

    explicit TFont(QObject* parent = nullptr);
    void Assign(const TPersistent* Source) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; }
    QString Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value) { FStyle = Value; }

    // The windows were designed in Tahoma and MS Sans Serif; Wine's metric-compatible faces
    // keep their texts the designed size where the system has them. The regular faces are
    // registered at once; the bold one, which no window shows at start, when a bold font is
    // first asked for.
    static void RegisterDesignFaces();
    // Starts reading the system's font configuration on a thread of its own, to be done by the
    // time the faces are registered. Before any font is asked for; once per process.
    static void StartReadingConfiguration();

    QFont ToQFont() const;
    // The height of a line of text as the window library measures it: the face's Windows
    // ascent plus descent at this size.
    int CellHeight() const;
    // From the top of that line to the baseline.
    int CellAscent() const;

private:
    TColor FColor = clWindowText;
    int FHeight = -11;
    QString FName = QStringLiteral("MS Sans Serif");
    TFontStyles FStyle;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TFont::TFontStyles)
