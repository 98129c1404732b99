import { useQueryClient } from '@tanstack/react-query';
import { Menu, Moon, Sun } from 'lucide-react';
import { useResolvedTheme } from '../data/hooks';
import { chooseTheme } from '../data/theme';
import { navEntry } from './navigation';
import { useScreenTabs } from './ScreenTabsContext';
import { StatusBar } from './StatusBar';
import { TabBar } from './TabBar';

function ThemeToggle() {
  const client = useQueryClient();
  const dark = useResolvedTheme() === 'dark';
  return (
    <button
      type="button"
      className="icon-button"
      aria-label={dark ? 'Switch to light theme' : 'Switch to dark theme'}
      title={dark ? 'Light theme' : 'Dark theme'}
      onClick={() => chooseTheme(client, dark ? 'light' : 'dark')}
    >
      {dark ? <Sun aria-hidden="true" /> : <Moon aria-hidden="true" />}
    </button>
  );
}

export function TopBar({ narrow }: { narrow: boolean }) {
  const { screen, store } = useScreenTabs();
  const { label, icon: Icon } = navEntry(screen);
  return (
    <header className="top-bar">
      {narrow ? (
        <div className="top-bar-title">
          <button type="button" className="icon-button" aria-label="Open menu" title="Open menu" onClick={() => store.setDrawerOpen(true)}>
            <Menu aria-hidden="true" />
          </button>
          <Icon aria-hidden="true" />
          <span>{label}</span>
        </div>
      ) : (
        <TabBar />
      )}
      <div className="top-bar-right">
        {!narrow && (
          <>
            <StatusBar />
            <span className="separator" aria-hidden="true" />
          </>
        )}
        <ThemeToggle />
      </div>
    </header>
  );
}
