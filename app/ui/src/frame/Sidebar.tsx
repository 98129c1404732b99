import { PanelLeftClose, PanelLeftOpen, Search, X } from 'lucide-react';
import { useCallback, useEffect, useRef, useState, type MouseEvent } from 'react';
import { AccountChip } from './AccountChip';
import { KillSwitchButton } from './KillSwitchButton';
import { kGroups, NavigationTable, type NavEntry } from './navigation';
import { useScreenTabs } from './ScreenTabsContext';

// full: the wide sidebar (collapsible); rail: the icon rail of mid-size windows; drawer: the full
// sidebar inside the menu drawer.
export type SidebarVariant = 'full' | 'rail' | 'drawer';

const isMac = () => /Mac/i.test(navigator.platform);

function useScrollFades() {
  const ref = useRef<HTMLDivElement>(null);
  const [fades, setFades] = useState({ top: false, bottom: false });
  const update = useCallback(() => {
    const el = ref.current;
    if (!el) return;
    setFades({
      top: el.scrollTop > 0,
      bottom: el.scrollTop + el.clientHeight < el.scrollHeight - 1,
    });
  }, []);
  useEffect(() => {
    update();
    const observer = new ResizeObserver(update);
    if (ref.current) observer.observe(ref.current);
    return () => observer.disconnect();
  }, [update]);
  return { ref, update, className: `${fades.top ? ' fade-top' : ''}${fades.bottom ? ' fade-bottom' : ''}` };
}

export function Sidebar({ variant }: { variant: SidebarVariant }) {
  const { screen, sidebarCollapsed, store } = useScreenTabs();
  const collapsed = variant === 'rail' || (variant === 'full' && sidebarCollapsed);
  const fades = useScrollFades();
  const currentRef = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    currentRef.current?.scrollIntoView?.({ block: 'nearest' });
  }, [screen]);

  const onEntryClick = (entry: NavEntry) => (e: MouseEvent) => {
    if (e.ctrlKey || e.metaKey) store.openTab(entry.id);
    else store.go(entry.id);
  };
  const onEntryMouseDown = (entry: NavEntry) => (e: MouseEvent) => {
    if (e.button !== 1) return;
    e.preventDefault();
    store.openTab(entry.id);
  };

  const search = () => {
    if (variant === 'rail') store.setDrawerOpen(true);
    else if (collapsed) store.toggleSidebar();
    else store.setPaletteOpen(true);
  };
  const searchLabel = variant === 'rail' ? 'Open menu' : collapsed ? 'Expand sidebar' : 'Search';

  return (
    <aside className={`sidebar sidebar-${variant}${collapsed ? ' collapsed' : ''}`} aria-label="Navigation">
      <div className="sidebar-header">
        <span className="logo-mark" aria-hidden="true">
          D
        </span>
        {!collapsed && <span className="app-name">Dovra</span>}
        {variant === 'full' && !collapsed && (
          <button type="button" className="icon-button" aria-label="Collapse sidebar" title="Collapse sidebar" onClick={store.toggleSidebar}>
            <PanelLeftClose aria-hidden="true" />
          </button>
        )}
        {variant === 'drawer' && (
          <button type="button" className="icon-button" aria-label="Close menu" title="Close menu" onClick={() => store.setDrawerOpen(false)}>
            <X aria-hidden="true" />
          </button>
        )}
      </div>
      <button type="button" className="sidebar-search" aria-label={searchLabel} title={searchLabel} onClick={search}>
        {collapsed && variant === 'full' ? <PanelLeftOpen aria-hidden="true" /> : <Search aria-hidden="true" />}
        {!collapsed && (
          <>
            <span>Search</span>
            <kbd>{isMac() ? '⌘K' : 'Ctrl K'}</kbd>
          </>
        )}
      </button>
      <nav className={`sidebar-nav${fades.className}`} ref={fades.ref} onScroll={fades.update}>
        {kGroups.map((group) => (
          <div className="nav-group" key={group}>
            {collapsed ? <hr className="nav-rule" /> : <div className="nav-heading">{group}</div>}
            {NavigationTable.filter((entry) => entry.group === group).map((entry) => {
              const current = entry.id === screen;
              const Icon = entry.icon;
              return (
                <button
                  key={entry.id}
                  type="button"
                  ref={current ? currentRef : undefined}
                  className={`nav-entry${current ? ' current' : ''}`}
                  aria-current={current ? 'page' : undefined}
                  aria-label={collapsed ? entry.label : undefined}
                  title={collapsed ? entry.label : `${entry.label} (Ctrl+click: new tab)`}
                  onClick={onEntryClick(entry)}
                  onMouseDown={onEntryMouseDown(entry)}
                >
                  <Icon aria-hidden="true" />
                  {!collapsed && <span>{entry.label}</span>}
                </button>
              );
            })}
          </div>
        ))}
      </nav>
      <div className="sidebar-footer">
        <AccountChip collapsed={collapsed} />
        <KillSwitchButton collapsed={collapsed} />
      </div>
    </aside>
  );
}
