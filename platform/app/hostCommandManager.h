#pragma once
#include "app/hostInterfaces.h"
#include <string>
#include <vector>

// A command item of a group: the two method names the host calls by name.
struct commandItem_s {
    std::wstring name;
    int userId;
    std::wstring commandMethod;
    std::wstring stateMethod;
};

class QMLAPI hostCommandGroup_c : public ICommandGroup {
public:
    hostCommandGroup_c(int userId, const std::wstring& title) : m_userId(userId), m_title(title) {}
    virtual ~hostCommandGroup_c() = default;
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override;
    HRESULT AddCommandItem(const wchar_t* name, int userId, const wchar_t* commandMethod, const wchar_t* stateMethod,
                           int* index) override;
    HRESULT Activate() override;

    int userId() const { return m_userId; }
    const std::wstring& title() const { return m_title; }
    const std::vector<commandItem_s>& items() const { return m_items; }
    bool active() const { return m_active; }

private:
    int m_userId;
    std::wstring m_title;
    std::vector<commandItem_s> m_items;
    bool m_active = false;
    ULONG m_refs = 1;
};

// The host's command manager: records the command groups add-ins create.
class QMLAPI hostCommandManager_c : public ICommandManager {
public:
    hostCommandManager_c() = default;
    virtual ~hostCommandManager_c();
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override { return m_refs > 1 ? --m_refs : 1; }  // lives with the application
    HRESULT CreateCommandGroup(int userId, const wchar_t* title, ICommandGroup** out) override;
    HRESULT RemoveCommandGroup(int userId) override;
    const std::vector<hostCommandGroup_c*>& groups() const { return m_groups; }
    ULONG refCount() const { return m_refs; }

private:
    std::vector<hostCommandGroup_c*> m_groups;
    ULONG m_refs = 1;
};
