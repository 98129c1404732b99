import type { ComponentType } from 'react';
import type { ScreenId } from '../frame/navigation';
import { placeholderScreen } from './PlaceholderScreen';

// The screen drawn for each id; a screen not built yet shows its title and a placeholder line.
export const screenComponents: Record<ScreenId, ComponentType> = {
  dashboard: placeholderScreen('dashboard'),
  charts: placeholderScreen('charts'),
  scalp: placeholderScreen('scalp'),
  options: placeholderScreen('options'),
  positions: placeholderScreen('positions'),
  orders: placeholderScreen('orders'),
  strategies: placeholderScreen('strategies'),
  scripts: placeholderScreen('scripts'),
  alerts: placeholderScreen('alerts'),
  approvals: placeholderScreen('approvals'),
  reports: placeholderScreen('reports'),
  history: placeholderScreen('history'),
  arbitrage: placeholderScreen('arbitrage'),
  assistant: placeholderScreen('assistant'),
  rotation: placeholderScreen('rotation'),
  audit: placeholderScreen('audit'),
  connect: placeholderScreen('connect'),
  integrations: placeholderScreen('integrations'),
  settings: placeholderScreen('settings'),
  help: placeholderScreen('help'),
};
