#pragma once
#include "app/hostInterfaces.h"

#include <string>
#include <vector>

class hostApplication_c;
class CMenu;

// A command item of a group: what the add-in gave for it.
struct commandItem_s {
    int key = 0;
    std::wstring name;
    std::wstring hint;
    std::wstring tooltip;
    int imageIndex = -1;
    std::wstring commandMethod;
    std::wstring stateMethod;
    int commandId = 0;
    int option = 0;
};

// A command item's state as the host polled it: 0 disabled, 1 enabled,
// 3 checked; -1 when the call failed.
struct itemState_s {
    int key;
    std::wstring stateMethod;
    int state;
};

// A command group of the host: checks the icon files handed to it, and when
// activated shows a menu under its title path and a toolbar under its user id.
class QMLAPI hostCommandGroup_c : public ICommandGroup2 {
public:
    hostCommandGroup_c(hostApplication_c* app, int userId, const std::wstring& title, int position);
    virtual ~hostCommandGroup_c() = default;
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override;
    HRESULT get_Name(BSTR* out) override;
    HRESULT put_LayoutOption(int v) override;
    HRESULT put_HasToolbar(int v) override;
    HRESULT put_HasMenu(int v) override;
    HRESULT put_MainIconList(const VARIANT* files) override;
    HRESULT put_IconList(const VARIANT* files) override;
    HRESULT put_SmallMainIcon(const wchar_t* file) override;
    HRESULT put_LargeMainIcon(const wchar_t* file) override;
    HRESULT put_SmallIconList(const wchar_t* file) override;
    HRESULT put_LargeIconList(const wchar_t* file) override;
    HRESULT AddCommandItem2(int key, const wchar_t* name, int position, const wchar_t* hint, const wchar_t* tooltip,
                            int imageIndex, const wchar_t* commandMethod, const wchar_t* stateMethod, int commandId,
                            int option, int* index) override;
    HRESULT Activate(int* ok) override;

    int userId() const { return m_userId; }
    const std::wstring& title() const { return m_title; }
    // The last part of the title path, without its leading "&": the group's name.
    const std::wstring& name() const { return m_name; }
    int position() const { return m_position; }
    const std::vector<commandItem_s>& items() const { return m_items; }
    bool active() const { return m_active; }
    ULONG refCount() const { return m_refs; }
    int properties(int i) const { return m_props[i]; }
    const std::vector<std::wstring>& mainIconFiles() const { return m_mainIcons; }
    const std::vector<std::wstring>& toolbarIconFiles() const { return m_toolbarIcons; }
    // Images in the toolbar strip the group accepted (0: none handed over).
    int stripImages() const { return m_stripImages; }
    // Calls every item's state method by name on the add-in's automation object.
    std::vector<itemState_s> poll() const;

private:
    HRESULT takeIcons(const std::vector<std::wstring>& files, bool strip, std::vector<std::wstring>* into);
    hostApplication_c* m_app;
    int m_userId;
    std::wstring m_title;
    std::wstring m_name;
    int m_position;
    int m_props[3] = {0, 0, 0};
    std::vector<commandItem_s> m_items;
    std::vector<std::wstring> m_mainIcons;
    std::vector<std::wstring> m_toolbarIcons;
    int m_stripImages = 0;
    bool m_active = false;
    ULONG m_refs = 1;
};

// The host's command manager: keeps the command groups add-ins create.
class QMLAPI hostCommandManager_c : public ICommandManager {
public:
    explicit hostCommandManager_c(hostApplication_c* app) : m_app(app) {}
    virtual ~hostCommandManager_c();
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override { return m_refs > 1 ? --m_refs : 1; }  // lives with the application
    HRESULT CreateCommandGroup(int userId, const wchar_t* title, const wchar_t* hint, const wchar_t* tooltip,
                               int position, ICommandGroup** out) override;
    HRESULT RemoveCommandGroup(int userId) override;
    const std::vector<hostCommandGroup_c*>& groups() const { return m_groups; }
    hostCommandGroup_c* findGroup(int userId) const;
    ULONG refCount() const { return m_refs; }
    // Test hook: creating a group answers this code (S_OK: the host's own).
    void setCreateCode(HRESULT code) { m_createCode = code; }

private:
    hostApplication_c* m_app;
    std::vector<hostCommandGroup_c*> m_groups;
    ULONG m_refs = 1;
    HRESULT m_createCode = S_OK;
};
