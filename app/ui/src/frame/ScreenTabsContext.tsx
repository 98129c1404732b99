import { createContext, useContext, useEffect, useState, useSyncExternalStore, type ReactNode } from 'react';
import { commandClient } from '../api/commandClient';
import { errorText } from '../data/errors';
import { toast } from '../data/toasts';
import { chartsFullscreen } from './chartsFullscreen';
import { ScreenTabs, type ShowMessage } from './screenTabs';
import { currentWindow } from './windowIdentity';

const kChannel = 'zolt-windows';

const Context = createContext<ScreenTabs | null>(null);

function createScreenTabs(channel: BroadcastChannel | null): ScreenTabs {
  const identity = currentWindow();
  return new ScreenTabs({
    label: identity.label,
    windowTab: identity.tab,
    postShow: (message) => channel?.postMessage(message),
    windowFocus: commandClient.windowFocus,
    windowOpen: commandClient.windowOpen,
    onError: (failure) => toast.error(errorText(failure)),
    onScreenChange: chartsFullscreen.followScreen,
  });
}

export function ScreenTabsProvider({ children }: { children: ReactNode }) {
  const [channel] = useState(() =>
    typeof BroadcastChannel === 'undefined' ? null : new BroadcastChannel(kChannel),
  );
  const [store] = useState(() => createScreenTabs(channel));
  useEffect(() => {
    const onMessage = (e: MessageEvent<ShowMessage>) => store.receive(e.data);
    channel?.addEventListener('message', onMessage);
    window.addEventListener('pagehide', store.forgetWindow);
    return () => {
      channel?.removeEventListener('message', onMessage);
      window.removeEventListener('pagehide', store.forgetWindow);
    };
  }, [channel, store]);
  return <Context.Provider value={store}>{children}</Context.Provider>;
}

export function useScreenTabs() {
  const store = useContext(Context);
  if (!store) throw new Error('useScreenTabs needs a ScreenTabsProvider');
  const state = useSyncExternalStore(store.subscribe, store.getState);
  return { ...state, store };
}
