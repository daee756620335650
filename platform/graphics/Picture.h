#pragma once
// The window library's picture holder: owns at most one graphic, 0 x 0 when empty.
// It sends no change notification: a control that shows it repaints only when told to.
#include "platform/core/Persistent.h"
#include "platform/graphics/Graphic.h"

class QIODevice;

class TPicture : public TPersistent {
    Q_OBJECT
public:
    explicit TPicture(QObject* parent = nullptr);
    ~TPicture() override;

    TGraphic* Graphic() const { return FGraphic.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> Graphic);
    int Width() const;
    int Height() const;
    bool Empty() const { return !FGraphic; }

    void Assign(const TPersistent* Source) override; // copies the graphic; null empties
    // Chooses the kind by the file's extension; raises EInvalidGraphic or EStreamError with a
    // clear French message, leaving the picture unchanged, when it cannot.
    void LoadFromFile(const QString& FileName);
    // Reads a graphic of the named class from a stream positioned at its data.
    void LoadFromStream(QIODevice& Stream, const QString& ClassName);
    // The form-file form: the graphic's class name and its encoded data.
    QString GraphicClassName() const;
    QByteArray Data() const;
    void SetData(const QString& ClassName, const QByteArray& Data);
    // The same for data built into the program (see TGraphic::LoadFromBuiltInData).
    void SetBuiltInData(const QString& ClassName, const QByteArray& Data);

private:
    void Load(const QString& ClassName, const QByteArray& Data, void (TGraphic::*Loader)(const QByteArray&));

    std::unique_ptr<TGraphic> FGraphic;
};
