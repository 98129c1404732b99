import * as Menu from '@radix-ui/react-dropdown-menu';
import { ExternalLink, Plus, X } from 'lucide-react';
import { useEffect } from 'react';
import { NavigationTable, navEntry } from './navigation';
import { useScreenTabs } from './ScreenTabsContext';
import { stepTab } from './tabs';

// Ctrl+Tab / Ctrl+Shift+Tab cycle the tabs and Ctrl+W closes the shown one, while the bar is shown.
function useTabKeys() {
  const { store } = useScreenTabs();
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (!e.ctrlKey || e.altKey || e.metaKey) return;
      const state = store.getState();
      if (e.key === 'Tab') {
        e.preventDefault();
        store.go(stepTab(state, e.shiftKey ? -1 : 1));
      } else if (e.key.toLowerCase() === 'w' && !e.shiftKey) {
        e.preventDefault();
        if (state.tabs.length > 1) store.closeTab(state.screen);
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [store]);
}

export function TabBar() {
  const { tabs, screen, store } = useScreenTabs();
  useTabKeys();
  const several = tabs.length > 1;
  const closed = NavigationTable.filter((entry) => !tabs.includes(entry.id));

  return (
    <div className="tab-bar">
      <ul className="tabs" aria-label="Open screens">
        {tabs.map((id) => {
          const { label, icon: Icon } = navEntry(id);
          const shown = id === screen;
          return (
            <li key={id} className={`tab${shown ? ' shown' : ''}`}>
              <button
                type="button"
                className="tab-main"
                aria-current={shown ? 'page' : undefined}
                onClick={() => store.go(id)}
                onMouseDown={(e) => {
                  if (e.button !== 1) return;
                  e.preventDefault();
                  if (several) store.closeTab(id);
                }}
              >
                <Icon aria-hidden="true" />
                <span>{label}</span>
              </button>
              {several && (
                <>
                  <button
                    type="button"
                    className="tab-action tab-window"
                    aria-label={`Open ${label} in a new window`}
                    title="Open in a new window"
                    onClick={() => store.moveToWindow(id)}
                  >
                    <ExternalLink aria-hidden="true" />
                  </button>
                  <button
                    type="button"
                    className="tab-action"
                    aria-label={`Close ${label}`}
                    title="Close (Ctrl+W)"
                    onClick={() => store.closeTab(id)}
                  >
                    <X aria-hidden="true" />
                  </button>
                </>
              )}
            </li>
          );
        })}
      </ul>
      <Menu.Root modal={false}>
        <Menu.Trigger className="icon-button" aria-label="New tab" title="Open a screen in a new tab">
          <Plus aria-hidden="true" />
        </Menu.Trigger>
        <Menu.Portal>
          <Menu.Content className="menu" align="start" sideOffset={4}>
            {closed.length === 0 ? (
              <div className="menu-empty">Every screen is open.</div>
            ) : (
              closed.map(({ id, label, icon: Icon }) => (
                <Menu.Item key={id} className="menu-item" onSelect={() => store.openTab(id)}>
                  <Icon aria-hidden="true" />
                  {label}
                </Menu.Item>
              ))
            )}
          </Menu.Content>
        </Menu.Portal>
      </Menu.Root>
    </div>
  );
}

