// The shell's link object (CLSID_ShellLink) for the installer test, with a property store that
// keeps what it is given. wine's own link object accepts IPropertyStore::SetValue and Commit and
// then drops the values, so a shortcut made under wine never carries its AppUserModelID; this one
// wraps wine's link object (everything but the property store goes to it) and appends, at every
// IPersistFile::Save, the file name and the committed properties to the UTF-8 log that
// TESSARO_SHORTCUT_LOG names:
//
//     save<TAB>C:\...\Tessaro!.lnk<TAB>{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3},5=com.morvane.tessaro
//
// Properties set but not committed are not written, as on Windows; a string property that is not
// VT_LPWSTR is logged with its type (vt=8) so that a wrong PROPVARIANT shows as such.
//
// The test registers this DLL as the per-user COM server of CLSID_ShellLink in a wine prefix of its
// own (HKCU\Software\Classes\CLSID\{00021401-...}\InprocServer32), so the installer's
// CoCreateInstance finds it; it gets wine's link object from shell32's DllGetClassObject directly.
#define COBJMACROS
#include <windows.h>

#include <objbase.h>
#include <propsys.h>
#include <shobjidl.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

const CLSID shellLinkClass = {0x00021401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
LONG objectCount = 0;

std::string utf8(const std::wstring &text) {
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string result(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size, nullptr,
                        nullptr);
    return result;
}

std::wstring keyText(const PROPERTYKEY &key) {
    wchar_t guid[64] = {};
    StringFromGUID2(key.fmtid, guid, 64);
    return std::wstring(guid) + L"," + std::to_wstring(key.pid);
}

struct Property {
    PROPERTYKEY key;
    std::wstring text; // the string, or "vt=N" for a value of another type
};

void appendToLog(const std::wstring &line) {
    wchar_t path[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"TESSARO_SHORTCUT_LOG", path, MAX_PATH))
        return;
    const HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::string bytes = utf8(line + L"\n");
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// One object with the three interfaces the installer uses; IShellLinkW and IPersistFile go to
// wine's link object.
class Link final : public IShellLinkW, public IPersistFile, public IPropertyStore {
public:
    Link(IShellLinkW *link, IPersistFile *file) : m_link(link), m_file(file) {
        InterlockedIncrement(&objectCount);
    }
    ~Link() {
        m_file->Release();
        m_link->Release();
        InterlockedDecrement(&objectCount);
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IShellLinkW))
            *object = static_cast<IShellLinkW *>(this);
        else if (IsEqualIID(iid, IID_IPersistFile) || IsEqualIID(iid, IID_IPersist))
            *object = static_cast<IPersistFile *>(this);
        else if (IsEqualIID(iid, IID_IPropertyStore))
            *object = static_cast<IPropertyStore *>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0)
            delete this;
        return ULONG(left);
    }

    // IShellLinkW
    HRESULT STDMETHODCALLTYPE GetPath(LPWSTR file, int size, WIN32_FIND_DATAW *data,
                                      DWORD flags) override {
        return m_link->GetPath(file, size, data, flags);
    }
    HRESULT STDMETHODCALLTYPE GetIDList(PIDLIST_ABSOLUTE *list) override {
        return m_link->GetIDList(list);
    }
    HRESULT STDMETHODCALLTYPE SetIDList(PCIDLIST_ABSOLUTE list) override {
        return m_link->SetIDList(list);
    }
    HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR name, int size) override {
        return m_link->GetDescription(name, size);
    }
    HRESULT STDMETHODCALLTYPE SetDescription(LPCWSTR name) override {
        return m_link->SetDescription(name);
    }
    HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPWSTR dir, int size) override {
        return m_link->GetWorkingDirectory(dir, size);
    }
    HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCWSTR dir) override {
        return m_link->SetWorkingDirectory(dir);
    }
    HRESULT STDMETHODCALLTYPE GetArguments(LPWSTR args, int size) override {
        return m_link->GetArguments(args, size);
    }
    HRESULT STDMETHODCALLTYPE SetArguments(LPCWSTR args) override {
        return m_link->SetArguments(args);
    }
    HRESULT STDMETHODCALLTYPE GetHotkey(WORD *hotkey) override { return m_link->GetHotkey(hotkey); }
    HRESULT STDMETHODCALLTYPE SetHotkey(WORD hotkey) override { return m_link->SetHotkey(hotkey); }
    HRESULT STDMETHODCALLTYPE GetShowCmd(int *show) override { return m_link->GetShowCmd(show); }
    HRESULT STDMETHODCALLTYPE SetShowCmd(int show) override { return m_link->SetShowCmd(show); }
    HRESULT STDMETHODCALLTYPE GetIconLocation(LPWSTR path, int size, int *index) override {
        return m_link->GetIconLocation(path, size, index);
    }
    HRESULT STDMETHODCALLTYPE SetIconLocation(LPCWSTR path, int index) override {
        return m_link->SetIconLocation(path, index);
    }
    HRESULT STDMETHODCALLTYPE SetRelativePath(LPCWSTR path, DWORD reserved) override {
        return m_link->SetRelativePath(path, reserved);
    }
    HRESULT STDMETHODCALLTYPE Resolve(HWND window, DWORD flags) override {
        return m_link->Resolve(window, flags);
    }
    HRESULT STDMETHODCALLTYPE SetPath(LPCWSTR file) override { return m_link->SetPath(file); }

    // IPersistFile
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID *id) override { return m_file->GetClassID(id); }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return m_file->IsDirty(); }
    HRESULT STDMETHODCALLTYPE Load(LPCOLESTR name, DWORD mode) override {
        return m_file->Load(name, mode);
    }
    HRESULT STDMETHODCALLTYPE Save(LPCOLESTR name, BOOL remember) override {
        const HRESULT result = m_file->Save(name, remember);
        LPOLESTR current = nullptr;
        std::wstring saved = name ? name : L"";
        if (saved.empty() && SUCCEEDED(m_file->GetCurFile(&current)) && current) {
            saved = current;
            CoTaskMemFree(current);
        }
        std::wstring line = L"save\t" + saved;
        for (const Property &property : m_committed)
            line += L"\t" + keyText(property.key) + L"=" + property.text;
        if (FAILED(result))
            line += L"\tfailed=" + std::to_wstring(long(result));
        appendToLog(line);
        return result;
    }
    HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR name) override {
        return m_file->SaveCompleted(name);
    }
    HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR *name) override {
        return m_file->GetCurFile(name);
    }

    // IPropertyStore
    HRESULT STDMETHODCALLTYPE GetCount(DWORD *count) override {
        if (!count)
            return E_POINTER;
        *count = DWORD(m_committed.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAt(DWORD index, PROPERTYKEY *key) override {
        if (!key)
            return E_POINTER;
        if (index >= m_committed.size())
            return E_INVALIDARG;
        *key = m_committed[index].key;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY key, PROPVARIANT *value) override {
        if (!value)
            return E_POINTER;
        PropVariantInit(value);
        for (const Property &property : m_committed) {
            if (IsEqualPropertyKey(property.key, key) && property.text.rfind(L"vt=", 0) != 0) {
                const size_t bytes = (property.text.size() + 1) * sizeof(wchar_t);
                value->pwszVal = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
                if (!value->pwszVal)
                    return E_OUTOFMEMORY;
                memcpy(value->pwszVal, property.text.c_str(), bytes);
                value->vt = VT_LPWSTR;
            }
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetValue(REFPROPERTYKEY key, REFPROPVARIANT value) override {
        Property property{key, {}};
        if (value.vt == VT_LPWSTR && value.pwszVal)
            property.text = value.pwszVal;
        else
            property.text = L"vt=" + std::to_wstring(value.vt);
        set(m_pending, property);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Commit() override {
        for (const Property &property : m_pending)
            set(m_committed, property);
        m_pending.clear();
        return S_OK;
    }

private:
    static void set(std::vector<Property> &properties, const Property &property) {
        for (Property &existing : properties) {
            if (IsEqualPropertyKey(existing.key, property.key)) {
                existing = property;
                return;
            }
        }
        properties.push_back(property);
    }

    LONG m_references = 1;
    IShellLinkW *m_link;
    IPersistFile *m_file;
    std::vector<Property> m_pending;
    std::vector<Property> m_committed;
};

class Factory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID iid, void **object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // wine's own link object, straight from shell32 (the registry names this DLL).
        const HMODULE shell = LoadLibraryW(L"shell32.dll");
        using GetClassObject = HRESULT(WINAPI *)(REFCLSID, REFIID, void **);
        const auto getClassObject = reinterpret_cast<GetClassObject>(
            reinterpret_cast<void *>(GetProcAddress(shell, "DllGetClassObject")));
        if (!getClassObject)
            return E_FAIL;
        IClassFactory *factory = nullptr;
        HRESULT result = getClassObject(shellLinkClass, IID_IClassFactory,
                                        reinterpret_cast<void **>(&factory));
        if (FAILED(result))
            return result;
        IShellLinkW *link = nullptr;
        result = factory->CreateInstance(nullptr, IID_IShellLinkW, reinterpret_cast<void **>(&link));
        factory->Release();
        if (FAILED(result))
            return result;
        IPersistFile *file = nullptr;
        result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file));
        if (FAILED(result)) {
            link->Release();
            return result;
        }
        Link *spy = new Link(link, file);
        result = spy->QueryInterface(iid, object);
        spy->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory factory;

} // namespace

extern "C" __declspec(dllexport) HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid,
                                                                  void **object) {
    if (!IsEqualCLSID(clsid, shellLinkClass))
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(iid, object);
}

extern "C" __declspec(dllexport) HRESULT WINAPI DllCanUnloadNow() {
    return objectCount == 0 ? S_OK : S_FALSE;
}
