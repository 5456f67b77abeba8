// The controls' names for screen readers: a window procedure in front of the control's own, which
// answers WM_GETOBJECT for the control's client object with the system's object for it wrapped so
// that its name is the window's. oleacc, ole32 and oleaut32 are loaded on the first question: a
// window nobody reads pays one change of window procedure per control named here.
#include "win/accessible.h"

#include <oleacc.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace win {

namespace {

// The functions of the libraries a question needs, found when the first one comes.
struct Libraries {
  bool tried = false;
  bool ready = false;
  decltype(&CreateStdAccessibleObject) createStandard = nullptr;
  decltype(&LresultFromObject) resultFromObject = nullptr;
  decltype(&SysAllocString) allocString = nullptr;

  bool load() {
    if (tried) return ready;
    tried = true;
    HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
    HMODULE ole32 = LoadLibraryW(L"ole32.dll");
    HMODULE oleaut32 = LoadLibraryW(L"oleaut32.dll");
    if (oleacc == nullptr || ole32 == nullptr || oleaut32 == nullptr) return false;
    createStandard = reinterpret_cast<decltype(createStandard)>(
        reinterpret_cast<void*>(GetProcAddress(oleacc, "CreateStdAccessibleObject")));
    resultFromObject = reinterpret_cast<decltype(resultFromObject)>(
        reinterpret_cast<void*>(GetProcAddress(oleacc, "LresultFromObject")));
    allocString = reinterpret_cast<decltype(allocString)>(
        reinterpret_cast<void*>(GetProcAddress(oleaut32, "SysAllocString")));
    const auto initialize = reinterpret_cast<decltype(&CoInitializeEx)>(
        reinterpret_cast<void*>(GetProcAddress(ole32, "CoInitializeEx")));
    if (createStandard == nullptr || resultFromObject == nullptr || allocString == nullptr ||
        initialize == nullptr) {
      return false;
    }
    // The window's thread answers the screen reader's calls from its message loop. A thread
    // already in another apartment can marshal the object as well.
    const HRESULT entered = initialize(nullptr, COINIT_APARTMENTTHREADED);
    ready = SUCCEEDED(entered) || entered == RPC_E_CHANGED_MODE;
    return ready;
  }
};

Libraries& libraries() {
  static Libraries loaded;
  return loaded;
}

// The name a control's objects say, for as long as the control exists (empty afterwards).
using SharedName = std::shared_ptr<AccessibleName>;

// The system's object for a control, saying the window's name for it; everything else is the
// system's.
class NamedAccessible final : public IAccessible {
 public:
  NamedAccessible(IAccessible* standard, SharedName name)
      : standard_(standard), name_(std::move(name)) {}
  NamedAccessible(const NamedAccessible&) = delete;
  NamedAccessible& operator=(const NamedAccessible&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return standard_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return standard_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* wrong) override {
    return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, wrong);
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return standard_->get_accName(child, name);
    if (name == nullptr) return E_POINTER;
    *name = nullptr;
    if (!*name_) return E_FAIL;  // the control is gone
    const std::wstring text = (*name_)();
    *name = libraries().allocString(text.c_str());
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return standard_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return standard_->get_accDescription(child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return standard_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return standard_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return standard_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return standard_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return standard_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
    return standard_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return standard_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 private:
  ~NamedAccessible() { standard_->Release(); }

  IAccessible* standard_;
  SharedName name_;
  ULONG references_ = 1;
};

// A control given its name here, and the window procedure it had.
struct Served {
  HWND window;
  WNDPROC original;
  SharedName name;
};

std::vector<Served>& served() {
  static std::vector<Served> controls;
  return controls;
}

// The client object of a control, named, as WM_GETOBJECT answers it; 0 for the system's own.
LRESULT answerWithName(HWND window, WPARAM flags, const SharedName& name) {
  Libraries& loaded = libraries();
  if (!loaded.load()) return 0;
  IAccessible* standard = nullptr;
  if (FAILED(loaded.createStandard(window, OBJID_CLIENT, __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&standard))) ||
      standard == nullptr) {
    return 0;
  }
  auto* named = new NamedAccessible(standard, name);
  const LRESULT result = loaded.resultFromObject(__uuidof(IAccessible), flags, named);
  named->Release();
  return result > 0 ? result : 0;
}

LRESULT CALLBACK namedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& controls = served();
  const auto found =
      std::find_if(controls.begin(), controls.end(),
                   [window](const Served& control) { return control.window == window; });
  if (found == controls.end()) return DefWindowProcW(window, message, wParam, lParam);
  const WNDPROC original = found->original;
  if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
    const SharedName name = found->name;
    if (const LRESULT answer = answerWithName(window, wParam, name)) return answer;
  } else if (message == WM_NCDESTROY) {
    // Objects a screen reader still holds say nothing more; the control gets its own procedure.
    *found->name = nullptr;
    controls.erase(found);
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
  }
  return CallWindowProcW(original, window, message, wParam, lParam);
}

}  // namespace

void serveAccessibleName(HWND control, AccessibleName name) {
  if (control == nullptr) return;
  const auto original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&namedProcedure)));
  served().push_back({control, original, std::make_shared<AccessibleName>(std::move(name))});
}

void announceNameChange(HWND control) {
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

void announceValueChange(HWND control) {
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace win
