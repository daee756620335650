#pragma once
// Images of one size, drawn by index. A control that refers to an image list does not own
// it: it asks for a free notification and drops the reference when the list is destroyed.
//
// In a form file the images are one picture, side by side from the left, each Width wide.
#include "platform/core/Component.h"
#include "platform/graphics/Picture.h"
#include <QImage>
#include <memory>
#include <vector>

class TCanvas;

class TImageList : public TComponentObject {
    Q_OBJECT
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(TPicture* Images READ Images WRITE SetImages)
    Q_CLASSINFO("default:Height", "16")
    Q_CLASSINFO("default:Width", "16")
public:
    explicit TImageList(TComponent* AOwner);
    ~TImageList() override;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // A new size empties the list, as the window library does; sizes below 1 are refused.
    void SetWidth(int Value);
    void SetHeight(int Value);
    int Count() const { return int(FImages.size()); }

    // Adds the picture, cut or padded (transparent) to Width x Height from its top-left;
    // returns the new image's index.
    int Add(const TPicture* Picture);
    void Clear();
    // Draws image Index with its top-left at X, Y, greyed when not Enabled; an index out of
    // range draws nothing.
    void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true) const;

    // All images side by side, as a form file stores them; empty when the list is.
    TPicture* Images() const;
    void SetImages(TPicture* Value);

private:
    int FWidth = 16;
    int FHeight = 16;
    std::vector<QImage> FImages;
    std::unique_ptr<TPicture> FStrip; // what Images() hands out, rebuilt on each read
};
