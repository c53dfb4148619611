#pragma once
#include "ui/uoSelectedObj.h"

#include <memory>

class moFace_c;
class uiModelDoc_c;

// A face of a body selected by a command. The item shares the face with
// the body it was picked from, so a note hung on it keeps a face that is
// still whole when the body is rebuilt or gone.
class QMLAPI uoSelFace_c : public uoSelectedObj_c {
    DECLARE_DYNAMIC(uoSelFace_c)
public:
    explicit uoSelFace_c(std::shared_ptr<moFace_c> face, uiBaseView_c* view = nullptr);
    ~uoSelFace_c() override;

    moFace_c* getFace() const { return m_face.get(); }
    const std::shared_ptr<moFace_c>& sharedFace() const { return m_face; }
    // A face selected in the document's active view with that selection
    // mark, as a new item the caller owns; null without a face.
    static uoSelFace_c* createSelFace(uiModelDoc_c* doc, std::shared_ptr<moFace_c> face, int mark);

private:
    std::shared_ptr<moFace_c> m_face;
};
