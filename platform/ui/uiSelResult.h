#pragma once
#include "qmlexport.h"

class moComponent_c;
class uiBaseView_c;

// What a pick found, before a selection object is made of it: the keys
// held, the component picked, the kind of selection and the view.
class QMLAPI uiSelResult_c {
public:
    uiSelResult_c(int keyState, uiBaseView_c* view) : m_keyState(keyState), m_view(view) {}
    void setComponent(moComponent_c* comp) { m_component = comp; }
    void setSelKind(int kind) { m_kind = kind; }
    int getKeyState() const { return m_keyState; }
    moComponent_c* getComponent() const { return m_component; }
    int getSelKind() const { return m_kind; }
    uiBaseView_c* getView() const { return m_view; }

private:
    int m_keyState;
    uiBaseView_c* m_view;
    moComponent_c* m_component = nullptr;
    int m_kind = 0;
};
