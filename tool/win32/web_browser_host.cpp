#include "tool/win32/web_browser_host.h"

#include <exdispid.h>
#include <mshtml.h>

#include <memory>

#include "tool/win32/wide_text.h"

namespace zelvo {
namespace {

// An argument of an event: the arguments come last first, and some by
// reference.
const VARIANT& Argument(const DISPPARAMS* parameters, UINT index_from_first) {
  const VARIANT& argument = parameters->rgvarg[parameters->cArgs - 1 - index_from_first];
  if (argument.vt == (VT_BYREF | VT_VARIANT) && argument.pvarVal != nullptr) {
    return *argument.pvarVal;
  }
  return argument;
}

std::u16string TextOf(const VARIANT& value) {
  if (value.vt != VT_BSTR || value.bstrVal == nullptr) return {};
  return FromWide(std::wstring_view(value.bstrVal, ::SysStringLen(value.bstrVal)));
}

// Sets the event's Cancel argument, a VARIANT_BOOL by reference.
void SetCancel(DISPPARAMS* parameters, UINT index_from_first, bool cancel) {
  VARIANT& argument = parameters->rgvarg[parameters->cArgs - 1 - index_from_first];
  if (argument.vt == (VT_BYREF | VT_BOOL) && argument.pboolVal != nullptr) {
    *argument.pboolVal = cancel ? VARIANT_TRUE : VARIANT_FALSE;
  }
}

}  // namespace

WebBrowserHost* WebBrowserHost::Create(HWND window, BrowserEvents* events) {
  auto* host = new WebBrowserHost(window, events);
  if (!host->Embed()) {
    host->Close();
    return nullptr;
  }
  return host;
}

WebBrowserHost::~WebBrowserHost() = default;

bool WebBrowserHost::Embed() {
  if (FAILED(::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                object_.ReceiveAny())) ||
      FAILED(object_->SetClientSite(this))) {
    return false;
  }
  ::OleSetContainedObject(object_.get(), TRUE);
  RECT area = {};
  ::GetClientRect(window_, &area);
  ComPtr<IConnectionPointContainer> container;
  return SUCCEEDED(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, window_, &area)) &&
         SUCCEEDED(object_->QueryInterface(IID_IWebBrowser2, browser_.ReceiveAny())) &&
         SUCCEEDED(
             browser_->QueryInterface(IID_IConnectionPointContainer, container.ReceiveAny())) &&
         SUCCEEDED(
             container->FindConnectionPoint(DIID_DWebBrowserEvents2, events_point_.Receive())) &&
         SUCCEEDED(events_point_->Advise(static_cast<IDispatch*>(this), &events_cookie_));
}

void WebBrowserHost::Close() {
  events_ = nullptr;
  if (events_point_ && events_cookie_ != 0) events_point_->Unadvise(events_cookie_);
  events_point_.Reset();
  browser_.Reset();
  if (object_) {
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
  }
  object_.Reset();
  Release();
}

void WebBrowserHost::Resize() {
  ComPtr<IOleInPlaceObject> in_place;
  if (!object_ || FAILED(object_->QueryInterface(IID_IOleInPlaceObject, in_place.ReceiveAny()))) {
    return;
  }
  RECT area = {};
  ::GetClientRect(window_, &area);
  in_place->SetObjectRects(&area, &area);
}

bool WebBrowserHost::DocumentReady() const {
  ComPtr<IDispatch> document;
  ComPtr<IHTMLDocument2> html;
  BSTR received = nullptr;
  if (!browser_ || FAILED(browser_->get_Document(document.Receive())) || !document ||
      FAILED(document->QueryInterface(IID_IHTMLDocument2, html.ReceiveAny())) ||
      FAILED(html->get_readyState(&received))) {
    return false;
  }
  const std::unique_ptr<OLECHAR, decltype(&::SysFreeString)> state(received, &::SysFreeString);
  return state && (::lstrcmpiW(state.get(), L"complete") == 0 ||
                   ::lstrcmpiW(state.get(), L"interactive") == 0);
}

bool WebBrowserHost::TranslateAccelerator(MSG* message) {
  if (!object_ || message->message < WM_KEYFIRST || message->message > WM_KEYLAST ||
      (message->hwnd != window_ && !::IsChild(window_, message->hwnd))) {
    return false;
  }
  ComPtr<IOleInPlaceActiveObject> active;
  return SUCCEEDED(object_->QueryInterface(IID_IOleInPlaceActiveObject, active.ReceiveAny())) &&
         active->TranslateAccelerator(message) == S_OK;
}

bool WebBrowserHost::IsTopLevel(IDispatch* browser) const {
  if (browser == nullptr || !browser_) return false;
  // The same object has the same IUnknown.
  ComPtr<IUnknown> theirs;
  ComPtr<IUnknown> ours;
  browser->QueryInterface(IID_IUnknown, theirs.ReceiveAny());
  browser_->QueryInterface(IID_IUnknown, ours.ReceiveAny());
  return theirs && theirs.get() == ours.get();
}

// --- IUnknown ---------------------------------------------------------------

HRESULT WebBrowserHost::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
    *object = static_cast<IOleClientSite*>(this);
  } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
    *object = static_cast<IOleInPlaceSite*>(this);
  } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
    *object = static_cast<IOleInPlaceFrame*>(this);
  } else if (iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
    *object = static_cast<IDispatch*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG WebBrowserHost::AddRef() { return ++references_; }

ULONG WebBrowserHost::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

// --- IOleClientSite ---------------------------------------------------------

HRESULT WebBrowserHost::SaveObject() { return E_NOTIMPL; }
HRESULT WebBrowserHost::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  *moniker = nullptr;
  return E_NOTIMPL;
}
HRESULT WebBrowserHost::GetContainer(IOleContainer** container) {
  *container = nullptr;
  return E_NOINTERFACE;
}
HRESULT WebBrowserHost::ShowObject() { return S_OK; }
HRESULT WebBrowserHost::OnShowWindow(BOOL) { return S_OK; }
HRESULT WebBrowserHost::RequestNewObjectLayout() { return E_NOTIMPL; }

// --- IOleWindow -------------------------------------------------------------

HRESULT WebBrowserHost::GetWindow(HWND* window) {
  *window = window_;
  return S_OK;
}
HRESULT WebBrowserHost::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// --- IOleInPlaceSite --------------------------------------------------------

HRESULT WebBrowserHost::CanInPlaceActivate() { return S_OK; }
HRESULT WebBrowserHost::OnInPlaceActivate() { return S_OK; }
HRESULT WebBrowserHost::OnUIActivate() { return S_OK; }

HRESULT WebBrowserHost::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                         RECT* position, RECT* clip, OLEINPLACEFRAMEINFO* info) {
  *frame = static_cast<IOleInPlaceFrame*>(this);
  AddRef();
  *document = nullptr;
  ::GetClientRect(window_, position);
  *clip = *position;
  info->fMDIApp = FALSE;
  info->hwndFrame = ::GetAncestor(window_, GA_ROOT);
  info->haccel = nullptr;
  info->cAccelEntries = 0;
  return S_OK;
}

HRESULT WebBrowserHost::Scroll(SIZE) { return E_NOTIMPL; }
HRESULT WebBrowserHost::OnUIDeactivate(BOOL) { return S_OK; }
HRESULT WebBrowserHost::OnInPlaceDeactivate() { return S_OK; }
HRESULT WebBrowserHost::DiscardUndoState() { return E_NOTIMPL; }
HRESULT WebBrowserHost::DeactivateAndUndo() { return E_NOTIMPL; }
HRESULT WebBrowserHost::OnPosRectChange(const RECT*) { return S_OK; }

// --- IOleInPlaceFrame -------------------------------------------------------

HRESULT WebBrowserHost::GetBorder(RECT*) { return INPLACE_E_NOTOOLSPACE; }
HRESULT WebBrowserHost::RequestBorderSpace(const BORDERWIDTHS*) { return INPLACE_E_NOTOOLSPACE; }
HRESULT WebBrowserHost::SetBorderSpace(const BORDERWIDTHS*) { return OLE_E_INVALIDRECT; }
HRESULT WebBrowserHost::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) { return S_OK; }
HRESULT WebBrowserHost::InsertMenus(HMENU, OLEMENUGROUPWIDTHS*) { return E_NOTIMPL; }
HRESULT WebBrowserHost::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
HRESULT WebBrowserHost::RemoveMenus(HMENU) { return E_NOTIMPL; }
HRESULT WebBrowserHost::SetStatusText(LPCOLESTR) { return S_OK; }
HRESULT WebBrowserHost::EnableModeless(BOOL) { return S_OK; }
HRESULT WebBrowserHost::TranslateAccelerator(MSG*, WORD) { return S_FALSE; }

// --- IDispatch --------------------------------------------------------------

HRESULT WebBrowserHost::GetTypeInfoCount(UINT* count) {
  *count = 0;
  return S_OK;
}
HRESULT WebBrowserHost::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  *info = nullptr;
  return E_NOTIMPL;
}
HRESULT WebBrowserHost::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT WebBrowserHost::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                               EXCEPINFO*, UINT*) {
  if (events_ == nullptr || parameters == nullptr) return S_OK;
  const UINT count = parameters->cArgs;
  const auto browser_of = [&](UINT index) {
    const VARIANT& value = Argument(parameters, index);
    return value.vt == VT_DISPATCH ? value.pdispVal : nullptr;
  };
  switch (id) {
    case DISPID_BEFORENAVIGATE2:  // browser, URL, flags, target, post data, headers, Cancel
      if (count == 7) {
        const bool cancel =
            events_->BeforeNavigate(TextOf(Argument(parameters, 1)), IsTopLevel(browser_of(0)));
        SetCancel(parameters, 6, cancel);
      }
      break;
    case DISPID_NAVIGATECOMPLETE2:  // browser, URL
      if (count == 2) events_->NavigateComplete(IsTopLevel(browser_of(0)));
      break;
    case DISPID_DOWNLOADCOMPLETE:
      events_->DownloadComplete();
      break;
    case DISPID_NAVIGATEERROR:  // browser, URL, frame, status, Cancel
      if (count == 5) events_->NavigateError(IsTopLevel(browser_of(0)));
      break;
    case DISPID_TITLECHANGE:  // text
      if (count == 1) events_->TitleChanged(TextOf(Argument(parameters, 0)));
      break;
    case DISPID_STATUSTEXTCHANGE:  // text
      if (count == 1) events_->StatusTextChanged(TextOf(Argument(parameters, 0)));
      break;
    case DISPID_COMMANDSTATECHANGE:  // command, enable
      if (count == 2) {
        const VARIANT& command = Argument(parameters, 0);
        const VARIANT& enable = Argument(parameters, 1);
        if (command.vt == VT_I4 && enable.vt == VT_BOOL) {
          events_->CommandStateChanged(command.lVal, enable.boolVal != VARIANT_FALSE);
        }
      }
      break;
    case DISPID_WINDOWCLOSING:  // is child window, Cancel
      if (count == 2) {
        // The frame closes instead, and the control with it.
        SetCancel(parameters, 1, true);
        events_->WindowClosing();
      }
      break;
  }
  return S_OK;
}

}  // namespace zelvo
